#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"

#include "platform/scene/SceneManager.h"
#include "tests/platform/nav/NavFixture.h"

namespace {

using engine::Vector3;

// An arena loaded anew (as each level load does) gets the mesh its layout
// was built into before; any change to what the mesh is built from builds
// it anew, and the mesh it then walks is that layout's.
struct Layout {
  float groundSize = 30.f;
  Vector3 obstacle{0, 0.5f, 0};
  float agentRadius = 0.5f;
  bool withObstacle = true;
};
struct Case {
  const char* change;
  Layout next;
  bool reused;
};

class NavMeshCacheTest : public nav_test::NavFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void Arena(const Layout& layout) {
    auto& scenes = world().service<engine::SceneManager>();
    scenes.Register("arena", [this, layout](engine::World&) {
      Ground(layout.groundSize);
      if (layout.withObstacle) Obstacle(layout.obstacle, {8, 1, 2});
      engine::NavMeshBuildSettings settings;
      settings.agentRadius = layout.agentRadius;
      nav().Build(settings);
    });
    scenes.LoadNow("arena");
  }
  std::vector<Vector3> Path() {
    std::vector<Vector3> corners;
    nav().FindPath({0, 0, -6}, {0, 0, 6}, corners);
    return corners;
  }
};

TEST_P(NavMeshCacheTest, ALayoutMetAgainIsNotBuiltAgain) {
  const Case c = GetParam();
  Arena({});
  ASSERT_EQ(nav().meshesBuilt(), 1);
  Arena(c.next);
  EXPECT_EQ(nav().meshesBuilt(), c.reused ? 1 : 2) << c.change;
  const std::vector<Vector3> walked = Path();

  // The same layout in a world of its own, built from nothing, walks the same.
  engine::World fresh(engine::WorldSettings{dataDir(), {}, 1});
  engine::GameObject* ground = fresh.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::NavMeshSource>(Vector3{c.next.groundSize, 1, c.next.groundSize},
                                              engine::NavMeshSource::Kind::Walkable);
  if (c.next.withObstacle) {
    engine::GameObject* box = fresh.CreateGameObject("Obstacle");
    box->transform().SetPosition(c.next.obstacle);
    box->AddComponent<engine::NavMeshSource>(Vector3{8, 1, 2}, engine::NavMeshSource::Kind::Obstacle);
  }
  engine::NavMeshBuildSettings settings;
  settings.agentRadius = c.next.agentRadius;
  auto& built = fresh.service<engine::NavMeshSystem>();
  ASSERT_TRUE(built.Build(settings));
  std::vector<Vector3> expected;
  built.FindPath({0, 0, -6}, {0, 0, 6}, expected);
  ASSERT_EQ(walked.size(), expected.size()) << c.change;
  for (std::size_t i = 0; i < walked.size(); ++i) EXPECT_EQ(walked[i], expected[i]) << c.change << " corner " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NavMeshCacheTest,
    ::testing::Values(Case{"none", {}, true},
                      Case{"obstacle moved", {30.f, {3, 0.5f, 0}, 0.5f, true}, false},
                      Case{"obstacle gone", {30.f, {0, 0.5f, 0}, 0.5f, false}, false},
                      Case{"ground grown", {34.f, {0, 0.5f, 0}, 0.5f, true}, false},
                      Case{"wider agents", {30.f, {0, 0.5f, 0}, 0.7f, true}, false}));

TEST_F(NavMeshCacheTest, EachOfAFewArenasIsBuiltOnce) {
  const Layout a{}, b{30.f, {3, 0.5f, 0}, 0.5f, true};
  for (int round = 0; round < 3; ++round) {
    Arena(a);
    Arena(b);
  }
  EXPECT_EQ(nav().meshesBuilt(), 2);
}

// Meshes kept in the cache folder serve a later world (a later run) with
// the same layout; a damaged file is passed over and the mesh built and
// kept anew.
struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;  // to the kept file's bytes; empty: none
};

class NavMeshCacheFolderTest : public nav_test::NavFixture, public ::testing::WithParamInterface<Damage> {
 protected:
  // A world of its own over the cache folder, its arena built; how many meshes it built.
  int BuildIn(const std::filesystem::path& cache, std::vector<Vector3>& path) {
    engine::World w(engine::WorldSettings{dataDir(), {}, 1});
    w.app().SetCachePath(cache);
    engine::GameObject* ground = w.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::NavMeshSource>(Vector3{30, 1, 30}, engine::NavMeshSource::Kind::Walkable);
    engine::GameObject* box = w.CreateGameObject("Obstacle");
    box->transform().SetPosition({0, 0.5f, 0});
    box->AddComponent<engine::NavMeshSource>(Vector3{8, 1, 2}, engine::NavMeshSource::Kind::Obstacle);
    auto& nav = w.service<engine::NavMeshSystem>();
    EXPECT_TRUE(nav.Build());
    nav.FindPath({0, 0, -6}, {0, 0, 6}, path);
    return nav.meshesBuilt();
  }
};

TEST_P(NavMeshCacheFolderTest, AKeptMeshServesTheNextWorldUnlessDamaged) {
  const Damage& damage = GetParam();
  const std::filesystem::path cache = dataDir() / "cache";
  std::vector<Vector3> first, second, third;
  ASSERT_EQ(BuildIn(cache, first), 1);
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
    if (entry.is_regular_file()) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  if (damage.apply) {
    std::string bytes = engine::ReadWholeFile(kept[0]).value();
    damage.apply(bytes);
    ASSERT_TRUE(engine::WriteFileAtomically(kept[0], bytes));
  }
  EXPECT_EQ(BuildIn(cache, second), damage.apply ? 1 : 0) << damage.name;
  EXPECT_EQ(second, first) << damage.name;
  EXPECT_EQ(BuildIn(cache, third), 0) << damage.name << ": the mesh built again is kept";
  EXPECT_EQ(third, first) << damage.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, NavMeshCacheFolderTest,
    ::testing::Values(Damage{"whole", {}},
                      Damage{"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
                      Damage{"a byte changed", [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x5a); }},
                      Damage{"empty", [](std::string& b) { b.clear(); }}),
    [](const ::testing::TestParamInfo<Damage>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

}  // namespace
