/*
 * Walks agents over freshly built meshes and checks where they end up, how fast they go and how
 * near they come to each other. The usual order is ground, obstacles, Build, agent, one Step, then
 * SetDestination, after which the test steps the world and reads the transform. Waiting is done by
 * stepping, with 1/60 s counted for each step, so time limits are frame counts and not clock time.
 * Further tests cover joining and leaving the crowd, from enabling and disabling to destroying and
 * unloading a scene.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMeshAgent;
using engine::Vector3;

class NavMeshAgentTest : public NavFixture {
 protected:
  // Steps until the agent has arrived (or the time is up); returns the seconds taken.
  float WalkUntilArrived(NavMeshAgent* agent, float limit = 30.f) {
    float t = 0;
    // A pending path counts as walking, or the loop could end before the route is known. On a
    // timeout the result is about the limit and nothing fails here, so callers check the position
    // afterwards.
    for (; t < limit && (agent->hasPath() || agent->pathPending()); t += 1.f / 60.f) Step();
    return t;
  }
};

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
  Ground();
  Obstacle({0, 0.5f, 0}, {10, 1, 1});
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, -8}, 0.4f, 2.f);
  agent->SetStoppingDistance(1.2f);
  Step();
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  EXPECT_NEAR(agent->destination().z, 8.f, 0.01f);

  bool enteredObstacle = false;
  for (int frame = 0; frame < 60 * 30 && agent->hasPath(); ++frame) {
    Step();
    const Vector3 p = agent->transform().position();
    // The obstacle is 10 by 1 around the origin, so its footprint is |x| < 5 and |z| < 0.5. The
    // flag stays set once the agent's centre has been inside, even if it comes out again.
    enteredObstacle = enteredObstacle || (std::abs(p.x) < 5.f && std::abs(p.z) < 0.5f);
    EXPECT_NEAR(p.y, 0.f, 0.15f);
  }
  EXPECT_FALSE(enteredObstacle);
  ASSERT_FALSE(agent->hasPath());
  const float distance = Flat(agent->transform().position(), {0, 0, 8});
  EXPECT_LE(distance, 1.2f);
  // Together with the check above this leaves a band from 1.1 to 1.2 from the target.
  EXPECT_GE(distance, 1.2f - 0.1f);  // it braked to the stopping distance, it did not run on
  EXPECT_LE(agent->remainingDistance(), 1.2f);

  const Vector3 stopped = agent->transform().position();
  // Two more seconds show that the agent is at rest and does not creep on towards the target.
  StepSeconds(2);
  EXPECT_LT(Flat(agent->transform().position(), stopped), 0.01f);
  EXPECT_LT(agent->velocity().magnitude(), 0.01f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentStopsWhereItIsAndRejoinsThere) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, -10});
  Step();
  ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
  StepSeconds(1);
  // More than 1 covered from z = -10 proves that the agent is disabled in mid-walk.
  ASSERT_GT(agent->transform().position().z, -9.f);

  agent->SetEnabled(false);
  const Vector3 held = agent->transform().position();
  // Checked before any step: disabling takes the agent out of the crowd at once.
  EXPECT_EQ(nav().crowdSize(), 0u);
  StepSeconds(2);
  // Compared exactly, since nothing may write to the transform of a disabled agent.
  EXPECT_EQ(agent->transform().position(), held);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  {
    engine::LogCapture log;
    EXPECT_FALSE(agent->SetDestination({0, 0, 10}));
    EXPECT_TRUE(log.Contains("SetDestination needs an enabled agent"));
  }

  agent->SetEnabled(true);
  // No step has run since enabling, so this catches a jump made by the rejoining itself. The old
  // path is gone by now, which is why the destination is set again below.
  EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);
  ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
  WalkUntilArrived(agent);
  EXPECT_LT(Flat(agent->transform().position(), {0, 0, 10}), 0.1f);
}

TEST_F(NavMeshAgentTest, TwoAgentsSentToOnePointKeepApart) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* a = Agent("A", {-1, 0, -8}, 0.5f);
  NavMeshAgent* b = Agent("B", {1, 0, -8}, 0.5f);
  Step();
  ASSERT_TRUE(a->SetDestination({0, 0, 8}));
  ASSERT_TRUE(b->SetDestination({0, 0, 8}));
  float closest = 1e9f;
  // A fixed 720 frames instead of a wait for arrival: the walk of about 16 takes some 5 s at speed
  // 3.5, and the rest covers the two jostling around the target.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Step();
    closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
  }
  // The radii add up to 1, and a fifth of that is allowed as overlap, so the centres must stay at
  // least 0.8 apart.
  EXPECT_GE(closest, 0.8f * (0.5f + 0.5f));
  // Both came as near as the other lets them.
  EXPECT_LT(Flat(a->transform().position(), {0, 0, 8}), 1.5f);
  // Only one agent can stand on the point, which leaves the other about 1 away, the sum of the
  // radii. The limit of 1.5 allows for that.
  EXPECT_LT(Flat(b->transform().position(), {0, 0, 8}), 1.5f);
}

// Two agents walking head-on along one line, at every quality of avoidance.
class NavMeshAvoidanceTest : public NavFixture, public testing::WithParamInterface<engine::ObstacleAvoidanceType> {};

TEST_P(NavMeshAvoidanceTest, AgentsWalkingHeadOnPassEachOtherApartAndArrive) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* a = Agent("A", {0, 0, -8}, 0.4f, 1.5f);
  NavMeshAgent* b = Agent("B", {0, 0, 8}, 0.4f, 1.5f);
  a->SetObstacleAvoidanceType(GetParam());
  b->SetObstacleAvoidanceType(GetParam());
  Step();
  ASSERT_TRUE(a->SetDestination({0, 0, 8}));
  ASSERT_TRUE(b->SetDestination({0, 0, -8}));
  float closest = 1e9f;
  // The straight walk of 16 takes about 10.7 s at speed 1.5, so 20 s leaves time for the detour.
  for (int frame = 0; frame < 60 * 20 && (a->hasPath() || b->hasPath()); ++frame) {
    Step();
    closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
  }
  // 0.8 * 0.8 = 0.64 between the centres, the same allowance of a fifth as for agents sharing a
  // target.
  EXPECT_GE(closest, 0.8f * (0.4f + 0.4f));
  EXPECT_LT(Flat(a->transform().position(), {0, 0, 8}), 0.1f);
  EXPECT_LT(Flat(b->transform().position(), {0, 0, -8}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Qualities, NavMeshAvoidanceTest,
                         testing::Values(engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance,
                                         engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance,
                                         engine::ObstacleAvoidanceType::GoodQualityObstacleAvoidance,
                                         engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance));

TEST_F(NavMeshAgentTest, WithoutAvoidanceAnAgentKeepsToItsLineUntilItTouches) {
  Ground();
  ASSERT_TRUE(nav().Build());
  // At 0.6 beside the walker's line it is nearer than the two radii together (0.8), so a walker
  // that stays on x = 0 must touch it.
  Agent("Standing", {0.6f, 0, 0}, 0.4f);
  // Sends a new walker past the standing agent and returns the farthest it strayed from x = 0
  // before contact.
  auto swerve = [&](engine::ObstacleAvoidanceType type) {
    NavMeshAgent* walker = Agent("Walker", {0, 0, -8}, 0.4f, 1.5f);
    walker->SetObstacleAvoidanceType(type);
    Step();
    EXPECT_TRUE(walker->SetDestination({0, 0, 8}));
    float most = 0.f;
    // Measuring ends at z = -1 because contact begins at about z = -0.53, where 0.6 aside and 0.53
    // ahead make 0.8. Beyond that, being pushed aside would look like avoidance.
    while (walker->transform().position().z < -1.f) {
      Step();
      most = std::max(most, std::abs(walker->transform().position().x));
    }
    // The walker is removed and a step run, so that the next walker meets the standing agent
    // alone.
    world().Destroy(&walker->gameObject());
    Step();
    return most;
  };
  EXPECT_GT(swerve(engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance), 0.1f);
  EXPECT_LT(swerve(engine::ObstacleAvoidanceType::NoObstacleAvoidance), 0.01f);
}

// The crowd grows as agents join, up to the most the settings allow; those
// already walking walk on to where they were going.
TEST_F(NavMeshAgentTest, AGrowingCrowdKeepsItsWalkersAndIsFullAtItsMost) {
  Ground(80.f);
  engine::NavMeshBuildSettings settings;
  settings.maxAgents = 150;
  ASSERT_TRUE(nav().Build(settings));
  // Its line at x = -38 runs 8 away from the nearest column of the later crowd, so nobody gets in
  // its way.
  NavMeshAgent* early = Agent("Early", {-38, 0, -38}, 0.3f);
  Step();
  ASSERT_TRUE(early->SetDestination({-38, 0, 38}));
  StepSeconds(1);
  ASSERT_GT(early->transform().position().z, -36.f);
  // Four metres apart, beyond each other's reach.
  std::vector<NavMeshAgent*> crowd;
  // Starting at 1 adds 149 agents, which with the early one makes 150. They stand 15 to a row: i =
  // 16 gives column 1 and row 1, so x = -26 and z = -26.
  for (int i = 1; i < 150; ++i)
    crowd.push_back(Agent("Late", {-30.f + float(i % 15) * 4.f, 0, -30.f + float(i / 15) * 4.f}, 0.3f));
  EXPECT_EQ(nav().crowdSize(), 150u);
  // Read without a step in between, so a velocity lost while the crowd grew would show here.
  EXPECT_GT(early->velocity().magnitude(), 1.f);  // not halted by the move to a bigger crowd
  {
    engine::LogCapture log;
    NavMeshAgent* extra = Agent("Extra", {35, 0, 35}, 0.3f);
    EXPECT_FALSE(extra->isOnNavMesh());
    EXPECT_TRUE(log.Contains("the crowd is full (150 agents)"));
  }
  // All get the same offset, so neighbours keep their spacing while they walk.
  for (NavMeshAgent* a : crowd) a->SetDestination(a->transform().position() + Vector3{1, 0, 1});
  // Some 76 in all at the default speed of 3.5 is about 22 s, within the limit of 30.
  WalkUntilArrived(early);
  EXPECT_LT(Flat(early->transform().position(), {-38, 0, 38}), 0.1f);
  for (NavMeshAgent* a : crowd) EXPECT_FALSE(a->hasPath()) << a->transform().position().z;
}

TEST_F(NavMeshAgentTest, ASpeedChangeTakesEffectAtOnce) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, -15}, 0.5f, 2.f);
  // Speed 2 is reached in 2 / 20 = 0.1 s, so the first second is enough to get up to full speed
  // before measuring.
  agent->SetAcceleration(20.f);
  Step();
  ASSERT_TRUE(agent->SetDestination({0, 0, 15}));
  StepSeconds(1);
  auto covered = [&](float seconds) {
    const float from = agent->transform().position().z;
    StepSeconds(seconds);
    return agent->transform().position().z - from;
  };
  EXPECT_NEAR(covered(1.f), 2.f, 0.1f);

  agent->SetSpeed(0.5f);
  // No step has run yet: SetSpeed itself must cut the velocity, not the braking of later steps.
  EXPECT_LE(agent->velocity().magnitude(), 0.5f + 1e-4f);
  EXPECT_NEAR(covered(1.f), 0.5f, 0.05f);

  agent->SetSpeed(4.f);
  // From 0.5 to 4 takes 3.5 / 20 = 0.175 s, so half a second keeps the pick-up out of the
  // measurement.
  StepSeconds(0.5f);  // picks up at its acceleration
  EXPECT_NEAR(covered(1.f), 4.f, 0.15f);
}

TEST_F(NavMeshAgentTest, FacesWhereItWalks) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, 0});
  agent->SetAngularSpeed(360.f);
  Step();
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  // Even a half turn takes only 0.5 s at 360 degrees a second.
  StepSeconds(1);
  EXPECT_NEAR(agent->transform().forward().x, 1.f, 0.02f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentHaltsAndWalksOnWhenReleased) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, -10});
  Step();
  ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
  StepSeconds(1);
  agent->SetIsStopped(true);
  const Vector3 held = agent->transform().position();
  StepSeconds(1);
  EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);
  // Stopping keeps the destination, which is why the release below needs no new SetDestination.
  EXPECT_NEAR(agent->destination().z, 10.f, 0.01f);
  agent->SetIsStopped(false);
  WalkUntilArrived(agent);
  EXPECT_LT(Flat(agent->transform().position(), {0, 0, 10}), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsEnabledBeforeTheBuildArePlacedByIt) {
  Ground();
  // Standing 2 above the ground, it must be brought down by Build alone, as no step runs between
  // that call and the checks.
  NavMeshAgent* agent = Agent("Zombie", {3, 2, 3});  // above the ground
  Step();
  EXPECT_FALSE(agent->isOnNavMesh());
  {
    engine::LogCapture log;
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  }
  ASSERT_TRUE(nav().Build());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().y, 0.f, 0.15f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformPlacesTheAgentAnewAndKeepsItsDestination) {
  Ground();
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, -10});
  Step();
  ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
  StepSeconds(0.5f);
  agent->transform().SetPosition({8, 0, 0});
  Step();
  // The old line runs along x = 0, so x above 7 shows that the agent was not pulled back to it.
  EXPECT_GT(agent->transform().position().x, 7.f);
  WalkUntilArrived(agent);
  EXPECT_LT(Flat(agent->transform().position(), {0, 0, 10}), 0.1f);
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
  Ground(20.f);
  // An island the agent cannot get to.
  engine::GameObject* island = Make("Island");
  // The ground ends at z = 10 and the island begins at z = 27, which leaves a gap of 17 with no
  // mesh.
  island->transform().SetPosition({0, -0.5f, 30});
  island->AddComponent<engine::NavMeshSource>(Vector3{6, 1, 6}, engine::NavMeshSource::Kind::Walkable);
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Zombie", {0, 0, 0});
  Step();
  ASSERT_TRUE(agent->SetDestination({0, 0, 30}));
  const float took = WalkUntilArrived(agent);
  // Well under the 30 s limit, so the walk ended by itself and not by timeout.
  EXPECT_LT(took, 10.f);
  EXPECT_GT(agent->transform().position().z, 9.f);
  // The rim is at z = 10 and the mesh stops about the agent's radius of 0.5 short of it, so the
  // end lies near 9.5.
  EXPECT_LT(agent->transform().position().z, 10.f);
  const Vector3 held = agent->transform().position();
  StepSeconds(1);
  EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);  // it does not keep trying
}

TEST_F(NavMeshAgentTest, DestroyedAgentsLeaveTheCrowdAndASceneUnloadClearsTheMesh) {
  auto& scenes = world().service<engine::SceneManager>();
  scenes.Register("Arena", [this](engine::World&) {
    Ground();
    nav().Build();
    Agent("A", {0, 0, 0});
    Agent("B", {2, 0, 0});
  });
  scenes.Register("Empty", [](engine::World&) {});
  scenes.LoadNow("Arena");
  Step();
  ASSERT_TRUE(nav().built());
  EXPECT_EQ(nav().crowdSize(), 2u);
  world().Destroy(&world().Find("A")->transform().gameObject());
  Step();
  EXPECT_EQ(nav().crowdSize(), 1u);

  scenes.LoadNow("Empty");
  // Checked right after the load, before any step: the mesh and the crowd go with the scene they
  // belong to.
  EXPECT_FALSE(nav().built());
  EXPECT_EQ(nav().crowdSize(), 0u);
  // Stepping must also work with no mesh and an empty crowd.
  Step();
}

}  // namespace
}  // namespace nav_test
