#include <btBulletDynamicsCommon.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using physics_test::PhysicsFixture;

// A kinematic part's velocity is worked out only when something reads it.
// Whenever and however often it is read, it must be to the bit what Bullet
// itself derives for the same body put through the same placements.
enum class Read { EveryStep, EveryFifthStep, AfterAMoveBetweenSteps, WhenTurnedDynamic };

class KinematicVelocity : public PhysicsFixture, public ::testing::WithParamInterface<Read> {};

// A swinging limb: it moves and turns by a different amount every step.
void Place(int step, Vector3& at, Quaternion& turn) {
  const float t = float(step);
  at = {0.013f * t, 1.f + 0.2f * std::sin(0.3f * t), -0.007f * t * t * 0.01f};
  turn = Quaternion::Euler({7.f * std::sin(0.2f * t), 3.f * t, 0.5f * t});
}

// The same body on Bullet alone.
struct Reference {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape shape{{0.1f, 0.3f, 0.1f}};
  btRigidBody body{btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, &shape)};

  explicit Reference(const btTransform& start) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setWorldTransform(start);
    body.setInterpolationWorldTransform(start);
    world.addRigidBody(&body);
  }
  void Step(const btTransform& pose, float dt) {
    body.setWorldTransform(pose);
    world.stepSimulation(dt, 0, dt);
  }
};

btTransform Pose(Vector3 at, Quaternion turn) { return btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), btVector3(at.x, at.y, at.z)); }

void ExpectSame(Vector3 v, const btVector3& r, const char* what, int step) {
  EXPECT_EQ(v.x, r.x()) << what << " at step " << step;
  EXPECT_EQ(v.y, r.y()) << what << " at step " << step;
  EXPECT_EQ(v.z, r.z()) << what << " at step " << step;
}

TEST_P(KinematicVelocity, IsBulletsOwnWhenReadAtAnyTime) {
  const Read read = GetParam();
  const float dt = 0.02f;
  Vector3 at;
  Quaternion turn;
  Place(0, at, turn);
  engine::GameObject* limb = Box("limb", at, {0.2f, 0.6f, 0.2f});
  limb->transform().SetRotation(turn);
  auto* rb = limb->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  Reference reference(Pose(limb->transform().position(), limb->transform().rotation()));

  constexpr int kSteps = 40;
  for (int step = 1; step <= kSteps; ++step) {
    Place(step, at, turn);
    limb->transform().SetPosition(at);
    limb->transform().SetRotation(turn);
    reference.Step(Pose(limb->transform().position(), limb->transform().rotation()), dt);
    Step();
    if (read == Read::AfterAMoveBetweenSteps && step % 3 == 0) {
      // Moved and pushed between steps: the velocity is still the last step's.
      limb->transform().SetPosition(at + Vector3{0.5f, 0, 0});
      physics().SyncTransforms();
    }
    const bool reads = read == Read::EveryStep || read == Read::AfterAMoveBetweenSteps ||
                       (read == Read::EveryFifthStep && step % 5 == 0);
    if (!reads) continue;
    ExpectSame(rb->velocity(), reference.body.getLinearVelocity(), "velocity", step);
    ExpectSame(rb->angularVelocity(), reference.body.getAngularVelocity(), "angular velocity", step);
  }
  if (read != Read::WhenTurnedDynamic) return;
  // Let go mid-swing (a part coming off), it flies on as it was moving.
  rb->SetIsKinematic(false);
  ExpectSame(rb->velocity(), reference.body.getLinearVelocity(), "velocity let go", kSteps);
  ASSERT_GT(rb->velocity().magnitude(), 0.1f);
}

// The step's solver reads the velocity of a kinematic body it meets: a bat
// swung ever faster into a ball sends it off at the bat's own latest speed.
TEST_F(PhysicsFixture, AKinematicBatHandsItsSpeedToTheBallItHits) {
  engine::GameObject* ball = Ball("ball", {0, 1, 1}, 0.25f);
  auto* ballBody = ball->GetComponent<engine::Rigidbody>();
  ballBody->SetUseGravity(false);
  engine::GameObject* bat = Box("bat", {0, 1, 0}, {1, 1, 0.2f});
  bat->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  const float acceleration = 20.f, dt = 0.02f;
  const int steps = 20;  // it meets the ball about two thirds of the way
  for (int step = 1; step <= steps; ++step) {
    const float t = dt * float(step);
    bat->transform().SetPosition({0, 1, 0.5f * acceleration * t * t});
    Step();
  }
  const float batSpeed = acceleration * dt * (float(steps) - 0.5f);
  EXPECT_NEAR(ballBody->velocity().z, batSpeed, 0.1f * batSpeed);
}

INSTANTIATE_TEST_SUITE_P(Reads, KinematicVelocity,
                         ::testing::Values(Read::EveryStep, Read::EveryFifthStep, Read::AfterAMoveBetweenSteps,
                                           Read::WhenTurnedDynamic));

}  // namespace
