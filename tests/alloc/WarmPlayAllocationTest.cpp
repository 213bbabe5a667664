// Warm play allocates nothing: this program counts every heap allocation (the
// benchmark's counter replaces the allocator), so it runs on its own.
// ZA_ALLOCATION_STACKS=<file> writes where a counted frame allocated.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/runner/GameSession.h"
#include "bench/AllocationCounter.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/events/BoundEvent.h"
#include "platform/events/EventTrace.h"
#include "platform/packages/ads/AdsSdk.h"
#include "platform/packages/ads/AdsService.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/UiNode.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowDirectory.h"
#include "platform/packages/windows/WindowManager.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace {

TEST(WarmPlay, TheCounterSeesTheFramesThreadAllocate) {
  const std::size_t before = bench::ThreadAllocationCount();
  auto made = std::make_unique<std::string>(100, 'x');
  EXPECT_GE(bench::ThreadAllocationCount() - before, 2u) << "the string and its text";
}

// A falling ball: it bursts and goes back to its pool when it meets the ground.
class Drop : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision&) override {
    GetComponent<engine::ParticleSystem>()->Play();
    engine::Trace(world(), "drop_landed", {{"drop", name()}});
    gameObject().SetActive(false);
  }
};

using TinyScene = testing_support::SceneFixture;

// The engine's parts a frame of play leans on, without the game: pooled
// bodies with trails and bursts coming and going, contacts, a body shrinking
// every step, an event raised, a trace counted, preferences read and saved.
TEST_F(TinyScene, AWarmFrameAllocatesNothing) {
  engine::GameObject* ground = Make("ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  engine::GameObject* shrinking = Make("shrinking");
  shrinking->transform().SetPosition({10, 0.5f, 0});
  shrinking->AddComponent<engine::BoxCollider>();
  shrinking->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto prefab = engine::MakePrefab("a drop with a long name to trace", [](engine::GameObject& root) {
    root.AddComponent<engine::Rigidbody>();
    root.AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    root.AddComponent<engine::TrailRenderer>()->SetTime(0.3f);
    auto* burst = root.AddComponent<engine::ParticleSystem>();
    burst->main.playOnAwake = false;
    burst->main.maxParticles = 12;
    burst->emission.bursts = {{0.f, 12}};
    root.AddComponent<Drop>();
  });
  engine::GameObjectPool* pool;
  {
    engine::World::ConstructionScope scope(world());
    pool = Make("pool")->AddComponent<engine::GameObjectPool>();
    pool->prefab = prefab;
    pool->capacity = 8;
    pool->preload = 8;
    pool->recycle = true;
  }
  world().service<engine::EventTrace>().SetCounting(true);
  engine::BoundEvent<int> dropped;
  int heard = 0;
  dropped.AddListener([&heard](int n) { heard += n; });

  int frame = 0;
  auto play = [&] {
    if (frame % 10 == 0) {
      pool->Spawn({static_cast<float>(frame % 7) - 3.f, 3.f, 0.f});
      dropped.Invoke(1);
      world().prefs().SetInt("Drops", heard);
    }
    const float scale = 1.f - 0.9f * static_cast<float>(frame % 90) / 90.f;
    shrinking->transform().SetLocalScale({scale, scale, scale});
    world().prefs().GetInt("ColorBlindPalette");
    Step();
    world().SavePreferencesIfChanged();
    ++frame;
  };
  for (int i = 0; i < 180; ++i) play();  // every clone has come and gone; every shrink met once
  const std::size_t before = bench::ThreadAllocationCount();
  bench::RecordAllocationStacks(true);
  for (int i = 0; i < 180; ++i) play();
  bench::RecordAllocationStacks(false);
  EXPECT_EQ(bench::ThreadAllocationCount() - before, 0u);
  EXPECT_GT(world().service<engine::EventTrace>().count("drop_landed"), 20) << "the drops fell and landed";
  EXPECT_EQ(heard, 36);
}

// What the frame that wins a level looks up as its window opens: the layers
// it hides and shows, the window by its id.
TEST_F(TinyScene, LookingUpAUiNodeOrAWindowByItsIdAllocatesNothing) {
  engine::GameObject* root = Make("ui");
  auto* ui = root->AddComponent<engine::GameUI>();
  auto* directory = root->AddComponent<engine::WindowDirectory>();
  engine::GameUI::SetNodeShown(world(), "ui", true);  // the game UI is registered at its first use
  engine::UiNode* deep = nullptr;
  engine::Window* window = nullptr;
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* layer = Make("a layer with a long name " + std::to_string(i));
    layer->transform().SetParent(&root->transform());
    layer->AddComponent<engine::UiNode>();
    engine::GameObject* child = Make("a window with a long name " + std::to_string(i));
    child->transform().SetParent(&layer->transform());
    window = child->AddComponent<engine::Window>();
    deep = child->AddComponent<engine::UiNode>();
    deep->nodeId = "the deepest node with a long id";
  }
  const std::size_t before = bench::ThreadAllocationCount();
  bench::RecordAllocationStacks(true);
  const bool missing = engine::GameUI::SetNodeShown(world(), "a layer nobody made", false);
  engine::UiNode* found = ui->FindNode("the deepest node with a long id");
  engine::Window* opened = directory->FindWindow("a window with a long name 11");
  bench::RecordAllocationStacks(false);
  EXPECT_EQ(bench::ThreadAllocationCount() - before, 0u);
  EXPECT_FALSE(missing);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(opened, window);
  (void)deep;
}

// The frame that wins a level reports it to analytics: once the log has
// written a line, a record allocates nothing, and its line is whole.
TEST_F(TinyScene, AProgressionEventAllocatesNothingOnceTheLogIsWarm) {
  engine::AdsSdk& sdk = world().service<engine::AdsService>().sdk();
  const std::string name = "Complete_Level_123456789";
  engine::SaveWriter& writer = world().dataFolder().writer();
  // Events are frames apart, the writer taking each line meanwhile.
  for (int i = 0; i < 3; ++i) {
    sdk.ProgressionEvent(engine::ProgressionStatus::Start, name, 0);
    writer.Flush();
  }
  std::size_t made = 0;
  for (int i = 0; i < 5; ++i) {
    const std::size_t before = bench::ThreadAllocationCount();
    bench::RecordAllocationStacks(true);
    sdk.ProgressionEvent(engine::ProgressionStatus::Complete, name, i);
    bench::RecordAllocationStacks(false);
    made += bench::ThreadAllocationCount() - before;
    writer.Flush();
  }
  EXPECT_EQ(made, 0u);
  const std::string text = engine::ReadWholeFile(world().app().persistentDataPath() / "analytics.jsonl").value_or("");
  const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
  const nlohmann::json line = nlohmann::json::parse(last);
  EXPECT_EQ(line["kind"], "progression");
  EXPECT_EQ(line["status"], "complete");
  EXPECT_EQ(line["name"], name);
  EXPECT_EQ(line["score"], 4);
  EXPECT_TRUE(line["time"].is_number());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}

struct Played {
  int frames = 0;
  std::size_t allocations = 0;
  int framesAllocating = 0;
};

// A headless run on a data folder of its own.
RunnerOptions HeadlessRun(int seed, const std::string& folder) {
  RunnerOptions o;
  o.headless = true;
  o.seed = seed;
  o.dataDir = testing_support::MakeTempDir(folder).string();
  return o;
}

// The bot plays `level` from its load; frames after its first second count, for `seconds` of play at most.
Played BotPlays(int level, float seconds) {
  engine::Log::SetQuiet(true);
  RunnerOptions o = HeadlessRun(5, "warm-play-" + std::to_string(level));
  o.bot = true;
  o.flow = false;
  o.startLevel = level;
  GameSession session(o);
  session.EnterLevel();
  bool over = false;
  session.scene().levelManager->currentLevelInstance->OnWin.AddListener([&over] { over = true; });
  session.scene().weapon->onPlayerDeath.AddListener([&over] { over = true; });
  const int perSecond = static_cast<int>(1.f / o.frameTime);
  for (int frame = 0; !over && frame < perSecond; ++frame) session.Frame();
  Played played;
  for (; !over && played.frames < static_cast<int>(seconds * static_cast<float>(perSecond)); ++played.frames) {
    const std::size_t before = bench::ThreadAllocationCount();
    bench::RecordAllocationStacks(true);
    session.Frame();
    bench::RecordAllocationStacks(false);
    const std::size_t made = bench::ThreadAllocationCount() - before;
    played.allocations += made;
    played.framesAllocating += made > 0;
  }
  return played;
}

// Through the whole game (menu, levels won one after another, their windows):
// the frames of a level after its first second count, but for those that
// open a window (the one that wins the level, with its analytics and its
// window, allocates as a load does).
TEST(WarmPlay, ThroughTheGamesFlowTheLevelsFramesAllocateNothing) {
  engine::Log::SetQuiet(true);
  RunnerOptions o = HeadlessRun(5, "warm-flow");
  o.bot = true;
  GameSession session(o);
  session.StartFlowOnly();
  engine::World& world = session.world();
  const ZIDIV::Level* level = nullptr;
  int levelFrames = 0, counted = 0, levels = 0;
  std::size_t allocations = 0;
  for (int frame = 0; frame < 4000; ++frame) {
    const ZIDIV::Level* now = nullptr;
    if (world.service<engine::SceneManager>().activeSceneName() == "game" && session.scene().levelManager)
      now = session.scene().levelManager->currentLevelInstance;
    if (now != level) {
      level = now;
      levelFrames = 0;
      levels += now != nullptr;
    }
    const bool count = level && ++levelFrames > 60 && world.service<engine::WindowManager>().openWindows().empty();
    const std::size_t before = bench::ThreadAllocationCount();
    bench::RecordAllocationStacks(count);
    session.Frame();
    bench::RecordAllocationStacks(false);
    if (!count || !world.service<engine::WindowManager>().openWindows().empty()) continue;
    allocations += bench::ThreadAllocationCount() - before;
    ++counted;
  }
  EXPECT_GE(levels, 2) << "levels were played one after another";
  EXPECT_GT(counted, 1000);
  EXPECT_EQ(allocations, 0u);
}

TEST(WarmPlay, AfterALevelsFirstSecondTheBotsFramesAllocateNothing) {
  for (const int level : {1, 5}) {
    const Played played = BotPlays(level, 12.f);
    EXPECT_GT(played.frames, 300) << "level " << level << " was played";
    EXPECT_EQ(played.allocations, 0u) << "level " << level << ": " << played.framesAllocating << " of "
                                      << played.frames << " frames allocated";
  }
}

// A window standing open (the options, the game paused under it) costs its
// frames nothing, and its closing is traced once.
TEST(WarmPlay, FramesUnderAnOpenWindowAllocateNothing) {
  engine::Log::SetQuiet(true);
  const RunnerOptions o = HeadlessRun(3, "warm-window");
  GameSession session(o);
  session.StartForTests();
  engine::World& world = session.world();
  auto tap = [&](const char* name) {
    engine::GameObject* object = world.Find(name);
    ASSERT_NE(object, nullptr) << name;
    const engine::Vector2 at = engine::RectTransform::Of(*object).GetPixelRect().center();
    world.input().SetPointer(at, true);
    session.Frame();
    world.input().SetPointer(at, false);
    for (int i = 0; i < 60; ++i) session.Frame();  // its fade, and the first look at what it shows
  };
  tap("OptionsButton");
  ASSERT_EQ(world.service<engine::WindowManager>().openWindows().size(), 1u);
  const std::size_t before = bench::ThreadAllocationCount();
  bench::RecordAllocationStacks(true);
  for (int i = 0; i < 120; ++i) session.Frame();
  bench::RecordAllocationStacks(false);
  EXPECT_EQ(bench::ThreadAllocationCount() - before, 0u);
  tap("CloseButton");
  EXPECT_TRUE(world.service<engine::WindowManager>().openWindows().empty());
  EXPECT_EQ(world.service<engine::EventTrace>().count("window_closed"), 1);
}

}  // namespace
