/*
 * Queries the built mesh directly, with no agents on it: which spots it covers, how paths and rays
 * meet an obstacle, and which sources go into it. Sources are placed and switched before Build,
 * and the last argument of SamplePosition limits how far away a found point may be.
 */
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMeshHit;
using engine::Vector3;

class NavMeshBuildTest : public NavFixture {};

TEST_F(NavMeshBuildTest, BuildsA40By40GroundWithABoxCutOut) {
  Ground();
  Obstacle({0, 0.5f, 0}, {4, 1, 4});
  ASSERT_TRUE(nav().Build());
  EXPECT_GT(nav().polygonCount(), 0);

  NavMeshHit hit;
  // The ground is there, at its top face.
  ASSERT_TRUE(nav().SamplePosition({10, 0.3f, 10}, hit, 1.f));
  EXPECT_NEAR(hit.position.y, 0.f, 0.15f);
  // The box and the agent's radius around it are not.
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, hit, 1.f));
  ASSERT_TRUE(nav().SamplePosition({0, 0, 0}, hit, 4.f));
  // The box reaches 2 from its centre and the radius adds 0.5, so the nearest point is about 2.5
  // out along one axis, less 0.21 of slack.
  EXPECT_GE(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 2.f + 0.5f - 0.21f);
  // Nor is anything within the radius of the ground's rim.
  EXPECT_FALSE(nav().SamplePosition({19.9f, 0, 0}, hit, 0.2f));
}

TEST_F(NavMeshBuildTest, PathsGoAroundTheBoxAndRaysStopAtIt) {
  Ground();
  Obstacle({0, 0.5f, 0}, {10, 1, 1});
  ASSERT_TRUE(nav().Build());

  std::vector<Vector3> corners;
  ASSERT_TRUE(nav().FindPath({0, 0, -6}, {0, 0, 6}, corners));
  ASSERT_GE(corners.size(), 3u);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  // Rounding an end near x = 5.5 comes to roughly 7.4 + 2 + 7.4 = 16.8.
  EXPECT_GT(length, 14.f);  // the straight line would be 12
  EXPECT_NEAR(corners.back().z, 6.f, 0.05f);

  NavMeshHit hit;
  EXPECT_TRUE(nav().Raycast({0, 0, -6}, {0, 0, 6}, hit));
  // The near face is at z = -0.5 and the mesh ends a radius of 0.5 before it, at about -1.
  EXPECT_NEAR(hit.position.z, -0.5f - 0.5f, 0.25f);
  EXPECT_FALSE(nav().Raycast({8, 0, -6}, {8, 0, 6}, hit));
}

TEST_F(NavMeshBuildTest, ARotatedScaledObstacleCutsItsOwnFootprint) {
  Ground();
  engine::GameObject* wall = Obstacle({0, 0.5f, 0}, {1, 1, 1});
  wall->transform().SetLocalScale({12, 1, 1});
  wall->transform().SetEulerAngles({0, 90, 0});  // now 12 long along z
  ASSERT_TRUE(nav().Build());
  NavMeshHit hit;
  EXPECT_FALSE(nav().SamplePosition({0, 0, 5}, hit, 0.5f));
  // This spot would be cut out if the scale were applied without the rotation.
  EXPECT_TRUE(nav().SamplePosition({5, 0, 0}, hit, 0.5f));
}

TEST_F(NavMeshBuildTest, NothingWalkableIsReportedAndBuildsNothing) {
  engine::LogCapture log;
  Obstacle({0, 0.5f, 0}, {4, 1, 4});
  EXPECT_FALSE(nav().Build());
  EXPECT_FALSE(nav().built());
  EXPECT_TRUE(log.Contains("no walkable NavMeshSource"));
}

TEST_F(NavMeshBuildTest, InactiveAndDisabledSourcesAreLeftOut) {
  Ground();
  // Two separate switches are covered: a whole object made inactive, and a single component
  // disabled.
  Obstacle({0, 0.5f, 0}, {4, 1, 4})->SetActive(false);
  Obstacle({10, 0.5f, 0}, {4, 1, 4})->GetComponent<engine::NavMeshSource>()->SetEnabled(false);
  ASSERT_TRUE(nav().Build());
  NavMeshHit hit;
  // A reach of 0.2 cannot get out of a cut of about 2.5, so a hit means that the ground here is
  // intact.
  EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, hit, 0.2f));
  EXPECT_TRUE(nav().SamplePosition({10, 0, 0}, hit, 0.2f));
}

}  // namespace
}  // namespace nav_test
