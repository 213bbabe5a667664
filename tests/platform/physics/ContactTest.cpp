/*
 * Checks which contacts are reported and which bodies the physics world holds as objects fall,
 * overlap, switch off, are destroyed or change scale. Recorder components collect collision and
 * trigger callbacks while the tests step the simulation, and raycasts and bounds then show the
 * shapes as the world has them. Positions and ray lengths are picked so that a hit or a miss
 * points to one particular collider.
 */
#include "platform/physics/CapsuleCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;

using Contacts = PhysicsFixture;

TEST_F(Contacts, CollisionEnterOncePerFirstTouchOnBothSides) {
  engine::GameObject* ground = Ground();
  auto* groundSeen = ground->AddComponent<Recorder>();
  engine::GameObject* ball = Ball("ball", {0, 2, 0}, 0.5f);
  auto* ballSeen = ball->AddComponent<Recorder>();
  Step(100);  // falls, lands, rests
  // The ball goes on resting on the ground for the remaining steps, but a lasting contact counts
  // as one enter.
  ASSERT_EQ(ballSeen->collided.size(), 1u);
  EXPECT_EQ(ballSeen->collided[0], ground);
  EXPECT_EQ(ballSeen->last.collider, ground->GetComponent<engine::Collider>());
  ASSERT_EQ(groundSeen->collided.size(), 1u);
  EXPECT_EQ(groundSeen->collided[0], ball);
  EXPECT_EQ(groundSeen->last.rigidbody, ball->GetComponent<engine::Rigidbody>());
  EXPECT_LT(groundSeen->last.normal.y, -0.9f);  // from the ball towards the ground

  // Separated, it touches again.
  ball->transform().SetPosition({0, 3, 0});
  // Moving the ball up to y = 3 ended the contact, so the second landing is a new enter and both
  // counts go from 1 to 2.
  Step(100);
  EXPECT_EQ(ballSeen->collided.size(), 2u);
  EXPECT_EQ(groundSeen->collided.size(), 2u);
}

TEST_F(Contacts, IgnoredLayersAndKinematicPairsDoNotCollide) {
  Ground()->SetLayer(9);
  engine::GameObject* ball = Ball("ball", {0, 2, 0}, 0.5f);
  ball->SetLayer(8);
  physics().IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and asked as (9, 8): the order of the two layers does not matter.
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));
  Step(60);
  EXPECT_LT(ball->transform().position().y, -1.f);  // fell through

  // Two kinematic bodies pass through each other without a word.
  engine::GameObject* a = Box("a", {10, 0, 0}, {1, 1, 1});
  a->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* seen = a->AddComponent<Recorder>();
  // The boxes overlap from the first step: a spans y from -0.5 to 0.5 and b from 0 to 1. Silence
  // therefore comes from the pair being kinematic, not from a gap between them.
  engine::GameObject* b = Box("b", {10, 0.5f, 0}, {1, 1, 1});
  b->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  Step(5);
  EXPECT_TRUE(seen->collided.empty());
}

TEST_F(Contacts, TriggerEnterNamesTheOtherColliderAndItsTag) {
  // There is no ground in this test, so nothing but the zone could hold the ball up on its way
  // below -2.
  engine::GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  zone->SetTag("Arrival");
  auto* zoneSeen = zone->AddComponent<Recorder>();
  engine::GameObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
  auto* ballSeen = ball->AddComponent<Recorder>();
  Step(60);  // falls through the zone: triggers do not stop it
  EXPECT_LT(ball->transform().position().y, -2.f);
  ASSERT_EQ(ballSeen->triggered.size(), 1u);
  EXPECT_EQ(ballSeen->triggered[0], zone->GetComponent<engine::Collider>());
  EXPECT_TRUE(ballSeen->triggered[0]->gameObject().CompareTag("Arrival"));
  ASSERT_EQ(zoneSeen->triggered.size(), 1u);
  EXPECT_EQ(zoneSeen->triggered[0], ball->GetComponent<engine::Collider>());
  EXPECT_TRUE(ballSeen->collided.empty());
}

// A handler that switches its object off (a bullet does) leaves the world at once, and no callback follows.
struct SwitchOff : engine::Component {
  int touches = 0;
  void OnCollisionEnter(const engine::Collision&) override {
    ++touches;
    gameObject().SetActive(false);
  }
};

TEST_F(Contacts, DestroyedAndDeactivatedObjectsLeaveThePhysicsWorld) {
  Ground();
  engine::GameObject* ball = Ball("ball", {0, 1, 0}, 0.5f);
  auto* off = ball->AddComponent<SwitchOff>();
  // Sits on the same object as SwitchOff and must still hear the touch during which that component
  // deactivates the ball.
  auto* also = ball->AddComponent<Recorder>();
  // Both counts are added up because a collider may be held as part of a body or on its own; the
  // sum falls by one whichever way the ball was held.
  const std::size_t before = physics().bodyCount() + physics().standaloneCount();
  Step(60);
  EXPECT_EQ(off->touches, 1);
  EXPECT_EQ(also->collided.size(), 1u);  // every component heard of that touch
  EXPECT_FALSE(ball->activeInHierarchy());
  EXPECT_EQ(physics().bodyCount() + physics().standaloneCount(), before - 1);
  EXPECT_FALSE(physics().Raycast({{0, 5, 0.1f}, {0, -1, 0}}, 3.9f, engine::LayerMask::Everything()));

  // Back on, it is back in the world where its Transform is.
  ball->transform().SetPosition({0, 3, 0});
  ball->SetActive(true);
  // The ray runs from y = 5 down to 1.1 and ends above the ground, so it can only have met the
  // ball, which spans 2.5 to 3.5. No Step comes in between: activation alone has to put the ball
  // back at its new position.
  EXPECT_TRUE(physics().Raycast({{0, 5, 0.1f}, {0, -1, 0}}, 3.9f, engine::LayerMask::Everything()));

  engine::GameObject* wall = Box("wall", {5, 0, 0}, {1, 1, 1});
  engine::GameObject* crate = Ball("crate", {8, 0, 0}, 0.5f);
  // The wall stands at x = 4.5 to 5.5, between the ray's start and the crate at 8. If a disabled
  // collider still took part, RaycastAll would give two hits.
  wall->GetComponent<engine::Collider>()->SetEnabled(false);
  const auto hits = physics().RaycastAll({{0, 0, 0}, {1, 0, 0}}, 10.f, engine::LayerMask::Everything());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject(), crate);
  world().Destroy(crate);
  Step();
  EXPECT_FALSE(physics().Raycast({{0, 0, 0}, {1, 0, 0}}, 10.f, engine::LayerMask::Everything()));
}

TEST_F(Contacts, ScaleScalesTheShapeAndCompoundBodiesNameTheirCollider) {
  engine::GameObject* big = Box("big", {0, 0, 0}, {1, 1, 1});
  big->transform().SetLocalScale({4, 1, 1});
  engine::GameObject* body = world().CreateGameObject("body");
  body->transform().SetPosition({0, 0, 10});
  body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  body->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  auto* tail = body->AddComponent<engine::CapsuleCollider>();
  // Three units to the side of the sphere on the same body, and laid along x by direction 0. The
  // ray at x = 3 meets this capsule, so the hit has to name the right collider of the two as well
  // as the body they share.
  tail->SetCenter({3, 0, 0});
  tail->SetDirection(0);
  Step();
  engine::RaycastHit hit;
  // Unscaled, the box reaches x = 0.5; scaled by 4 it reaches 2. A ray at x = 1.8 meets it only if
  // the scale went into the physics shape.
  ASSERT_TRUE(physics().Raycast({{1.8f, 0, -5}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.gameObject(), big);
  EXPECT_NEAR(big->GetComponent<engine::Collider>()->bounds().size.x, 4.f, 1e-3f);
  ASSERT_TRUE(physics().Raycast({{3, 0, 5}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider, tail);
  EXPECT_EQ(hit.rigidbody(), body->GetComponent<engine::Rigidbody>());
  big->transform().SetLocalScale({1, 1, 1});
  Step();
  EXPECT_FALSE(physics().Raycast({{1.8f, 0, -5}, {0, 0, 1}}, 4.f));
}

// A size met in play is remade from a shape nobody holds: colliders that
// share a shape keep their size while another shrinks through a hundred.
TEST_F(Contacts, ShrinkingThroughManySizesLeavesEveryOtherCollidersShapeAlone) {
  for (const bool onABody : {false, true}) {
    SCOPED_TRACE(onABody ? "on kinematic bodies" : "standing alone");
    // The objects of the first round stay in the world and stand at x = 0 to 15, so the second
    // round starts at 20 to keep clear of them.
    const float x = onABody ? 20.f : 0.f;
    engine::GameObject* boxes[] = {Box("shrinking box", {x, 0, 0}, {1, 1, 1}), Box("box", {x + 5, 0, 0}, {1, 1, 1})};
    engine::GameObject* balls[2];
    for (int i = 0; i < 2; ++i) {
      balls[i] = world().CreateGameObject("ball");
      balls[i]->transform().SetPosition({x + 10.f + 5.f * float(i), 0, 0});
      balls[i]->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    }
    // Kinematic bodies are not pulled down by gravity, so the objects are still at their places
    // for the rays after a hundred steps.
    if (onABody)
      for (engine::GameObject* go : {boxes[0], boxes[1], balls[0], balls[1]})
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Step();
    float scale = 1.f;
    for (int i = 0; i < 100; ++i) {
      // Runs from 0.992 at i = 0 to 0.2 at i = 99. Each pass has a new size, and the Step inside
      // the loop lets the world meet every one of them.
      scale = 1.f - 0.008f * float(i + 1);
      boxes[0]->transform().SetLocalScale({scale, scale, scale});
      balls[0]->transform().SetLocalScale({scale, scale, scale});
      Step();
    }
    auto width = [](engine::GameObject* go) { return go->GetComponent<engine::Collider>()->bounds().size.x; };
    EXPECT_NEAR(width(boxes[0]), scale, 1e-2f);
    EXPECT_NEAR(width(boxes[1]), 1.f, 1e-2f);
    EXPECT_NEAR(width(balls[0]), scale, 1e-2f);
    EXPECT_NEAR(width(balls[1]), 1.f, 1e-2f);
    engine::RaycastHit hit;
    // The untouched box ends at x + 5.5, so a ray at x + 5.45 finds it only if it kept practically
    // its full width.
    ASSERT_TRUE(physics().Raycast({{x + 5.45f, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject(), boxes[1]);
    // At scale 0.2 the box reaches just 0.1 from its centre, so a ray 0.2 away passes by; the
    // unscaled shape, reaching 0.5, would be hit.
    EXPECT_FALSE(physics().Raycast({{x + 0.2f, 0, -5}, {0, 0, 1}}, 10.f)) << "the shrunk box is small";
  }
}

}  // namespace
