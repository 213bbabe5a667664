#include "platform/physics/RaycastHit.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::ForceMode;
using engine::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;

using Rigidbody = PhysicsFixture;

// A body part comes off its zombie: it stops being kinematic, leaves its parent, falls and lies still.
TEST_F(Rigidbody, ADetachedPartFallsAndComesToRestOnTheGround) {
  engine::GameObject* ground = Ground();
  engine::GameObject* zombie = world().CreateGameObject("zombie");
  zombie->transform().SetPosition({1, 0, 0});
  engine::GameObject* arm = Box("arm", {1, 2, 0}, {0.2f, 0.2f, 0.6f}, &zombie->transform());
  auto* rb = arm->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  auto* seen = arm->AddComponent<Recorder>();
  Step(10);
  EXPECT_EQ(arm->transform().position(), (Vector3{1, 2, 0}));  // kinematic: hangs where it is put

  rb->SetIsKinematic(false);
  arm->transform().SetParent(nullptr, true);
  Step(150);
  EXPECT_NEAR(arm->transform().position().y, 0.1f, 0.02f);
  EXPECT_NEAR(arm->transform().position().x, 1.f, 0.05f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  ASSERT_EQ(seen->collided.size(), 1u);
  EXPECT_EQ(seen->collided[0], ground);
  EXPECT_GT(seen->last.normal.y, 0.9f);            // from the ground towards the arm
  EXPECT_GT(seen->last.relativeVelocity.y, 1.f);  // seen from the arm, the ground rushed up
}

// A bill or a part shrunk away to nothing rests where it vanished, touches
// nothing and is found by no ray; grown back, it takes part again.
TEST_F(Rigidbody, ABodyScaledToNothingRestsAndTouchesNothingUntilItGrowsBack) {
  engine::GameObject* ground = Ground();
  engine::GameObject* bill = Box("bill", {0, 0.3f, 0}, {0.4f, 0.1f, 0.4f});
  auto* rb = bill->AddComponent<engine::Rigidbody>();
  rb->AddForce({0, 2, 0}, ForceMode::VelocityChange);
  Step(5);
  const Vector3 at = bill->transform().position();
  bill->transform().SetLocalScale(Vector3::zero());
  Step(60);
  EXPECT_EQ(bill->transform().position(), at) << "neither falls nor flies on";
  EXPECT_TRUE(rb->IsSleeping());
  const engine::Ray down{{at.x, 3.f, at.z}, {0, -1, 0}};
  engine::RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(down, hit));
  EXPECT_EQ(&hit.collider->gameObject(), ground);
  engine::GameObject* ball = Ball("ball", {at.x, at.y + 0.3f, at.z}, 0.1f);
  auto* seen = ball->AddComponent<Recorder>();
  Step(60);
  ASSERT_FALSE(seen->collided.empty());
  EXPECT_EQ(seen->collided[0], ground) << "the ball fell through where the bill had been";

  ball->SetActive(false);
  bill->transform().SetLocalScale(Vector3::one());
  Step(1);
  EXPECT_FALSE(rb->IsSleeping());
  ASSERT_TRUE(physics().Raycast(down, hit));
  EXPECT_EQ(&hit.collider->gameObject(), bill);
  Step(120);
  EXPECT_NEAR(bill->transform().position().y, 0.05f, 0.02f) << "it falls to the ground again";
}

// Acceleration and VelocityChange ignore the mass; Force and Impulse divide by it.
TEST_F(Rigidbody, ForceModesAndMass) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity along x after one step of 0.02 s, for an input of 10
  };
  const Case cases[] = {
      {ForceMode::Force, 1.f, 0.2f},        {ForceMode::Force, 4.f, 0.05f},
      {ForceMode::Acceleration, 1.f, 0.2f}, {ForceMode::Acceleration, 4.f, 0.2f},
      {ForceMode::Impulse, 1.f, 10.f},      {ForceMode::Impulse, 4.f, 2.5f},
      {ForceMode::VelocityChange, 1.f, 10.f}, {ForceMode::VelocityChange, 4.f, 10.f},
  };
  for (const Case& c : cases) {
    engine::GameObject* ball = Ball("ball", {0, 50, 0}, 0.5f);
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.f);
    rb->SetMass(c.mass);
    rb->AddForce({10, 0, 0}, c.mode);
    rb->AddTorque({0, 10, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << int(c.mode) << " mass " << c.mass;
    // A ball's inertia is 0.4 m r^2 = 0.1 m: torque divides by that.
    const bool massFree = c.mode == ForceMode::Acceleration || c.mode == ForceMode::VelocityChange;
    const float spin = massFree ? c.expected : c.expected / 0.1f;
    EXPECT_NEAR(rb->angularVelocity().y, spin, 1e-3f) << int(c.mode) << " mass " << c.mass;
    world().Destroy(ball);
    Step();
  }
}

TEST_F(Rigidbody, KinematicBodiesIgnoreForcesAndConstraintsFreezeAxes) {
  engine::GameObject* ball = Ball("ball", {0, 50, 0}, 0.5f);
  auto* rb = ball->GetComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
  Step(5);
  EXPECT_EQ(ball->transform().position(), (Vector3{0, 50, 0}));

  rb->SetIsKinematic(false);
  rb->SetConstraints(engine::kFreezePositionY | engine::kFreezeRotation);
  rb->AddForce({3, 5, 0}, ForceMode::VelocityChange);
  rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  Step(50);
  EXPECT_NEAR(ball->transform().position().y, 50.f, 1e-4f);  // nor does gravity move it down
  EXPECT_NEAR(ball->transform().position().x, 3.f, 0.01f);
  EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
}

TEST_F(Rigidbody, DragSlowsAndSetRotationTurnsTheObject) {
  engine::GameObject* ball = Ball("ball", {0, 50, 0}, 0.5f);
  auto* rb = ball->GetComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetDrag(1.f);
  rb->SetVelocity({10, 0, 0});
  Step(50);
  // 1 / (1 + drag dt) a step for 50 steps: 10 * (1/1.02)^50.
  EXPECT_NEAR(rb->velocity().x, 10.f * std::pow(1.f / 1.02f, 50.f), 0.01f);

  const engine::Quaternion turn = engine::Quaternion::Euler(0, 90, 0);
  rb->SetRotation(turn);
  Step();
  EXPECT_EQ(rb->rotation(), turn);
  EXPECT_EQ(ball->transform().rotation(), turn);
}

}  // namespace

namespace {

// A body set up while its object is still switched off (a pooled clone, a
// prefab being built) keeps every setting once it joins the world.
TEST_F(Rigidbody, SettingsMadeBeforeTheBodyJoinsTheWorldHold) {
  engine::GameObject* ball = world().CreateGameObject("ball");
  ball->SetActive(false);
  ball->transform().SetPosition({0, 50, 0});
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  auto* rb = ball->AddComponent<engine::Rigidbody>();
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  EXPECT_FALSE(rb->IsSleeping());
  rb->SetUseGravity(false);
  rb->SetMass(4.f);
  rb->SetConstraints(engine::kFreezePositionY);
  rb->SetVelocity({3, 1, 0});
  rb->AddForce({40, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(rb->velocity(), (Vector3{13, 0, 0}));  // the impulse divided by the mass; y frozen

  ball->SetActive(true);
  Step(50);  // one second
  EXPECT_NEAR(ball->transform().position().x, 13.f, 0.05f);
  EXPECT_NEAR(ball->transform().position().y, 50.f, 1e-4f);
}

}  // namespace

namespace {

// Between a collider's enable and its body's: switches the body or the collider off, as an Awake may.
struct SwitchOff : engine::Component {
  bool body = false, collider = false;
  void Awake() override {
    if (body) GetComponent<engine::Rigidbody>()->SetEnabled(false);
    if (collider) GetComponent<engine::BoxCollider>()->SetEnabled(false);
  }
};

// Built as a level builds its parts, the collider enabled ahead of its body: it joins the body, or stands
// alone when the body never comes, and a ray finds it either way (or not at all once it is off).
TEST_F(Rigidbody, AColliderEnabledAheadOfItsBodyJoinsItOrStandsAloneIfTheBodyNeverComes) {
  struct Case {
    const char* what;
    bool bodyOff, colliderOff;
    std::size_t bodies, alone;
    bool hit;
  };
  const Case cases[] = {
      {"the body comes", false, false, 1, 0, true},
      {"the body is switched off first", true, false, 0, 1, true},
      {"the collider is switched off while it waits", false, true, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* go = nullptr;
    {
      engine::World::ConstructionScope scope(world());
      go = world().CreateGameObject("part");
      go->transform().SetPosition({0, 0, 5});
      go->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
      auto* off = go->AddComponent<SwitchOff>();
      off->body = c.bodyOff;
      off->collider = c.colliderOff;
      go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    }
    Step();
    EXPECT_EQ(physics().bodyCount(), c.bodies);
    EXPECT_EQ(physics().standaloneCount(), c.alone);
    engine::RaycastHit hit;
    EXPECT_EQ(physics().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.f, engine::LayerMask::Everything()), c.hit);
    world().Destroy(go);
    Step();
    ASSERT_EQ(physics().bodyCount() + physics().standaloneCount(), 0u);
  }
}

}  // namespace
