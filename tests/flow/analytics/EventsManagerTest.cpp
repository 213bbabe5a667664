/*
 * Checks how EventsManager turns the in-game, win and lose hooks into a stored level number and
 * progression events. The hooks are called directly, with no state machine, and the results are
 * read from the shared level value, the preferences and the analytics file. The stored number
 * counts from zero and names the events; the level value is one higher.
 */
#include "flow/analytics/EventsManager.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/packages/ads/AdsService.h"
#include "platform/packages/databank/IntData.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/flow/RestartableGame.h"

namespace {

class EventsManagerTest : public flow_testing::RestartableGame {
 protected:
  // Needed again after each Restart(), since events_ then points into a world that is gone.
  EventsManagerTest() { MakeManager(); }
  void MakeManager() {
    events_ = world().CreateGameObject("Events")->AddComponent<EventsManager>();
    events_->levelData = levelData_;
  }
  // The progression events in the analytics file: "status name score".
  std::vector<std::string> Sent() {
    // Pending lines have to reach the disk before the file is read. A file that does not exist yet
    // gives an empty list.
    world().dataFolder().Flush();
    std::vector<std::string> sent;
    std::istringstream in(engine::ReadWholeFile(dataDir() / "analytics.jsonl").value_or(""));
    for (std::string line; std::getline(in, line);) {
      const auto record = nlohmann::json::parse(line);
      if (record["kind"] != "progression") continue;
      sent.push_back(record["status"].get<std::string>() + " " + record["name"].get<std::string>() + " " +
                     std::to_string(record["score"].get<int>()));
    }
    return sent;
  }
  // -1 means that no win has been stored.
  int StoredLevel() { return world().prefs().GetInt(EventsManager::kLevelKey, -1); }

  // Owned by the test and not by the world, so the same object serves the manager made after a
  // restart.
  std::shared_ptr<engine::IntData> levelData_ = std::make_shared<engine::IntData>();
  EventsManager* events_;
};

TEST_F(EventsManagerTest, TheFirstRunStartsWinsAndStartsTheNextLevel) {
  events_->OnInGameEnter();
  EXPECT_EQ(levelData_->value(), 1);
  // Starting a level stores nothing; the key first appears with a win.
  EXPECT_FALSE(world().prefs().HasKey(EventsManager::kLevelKey));
  events_->OnWinEnter();
  EXPECT_EQ(StoredLevel(), 1);
  events_->OnInGameEnter();
  EXPECT_EQ(levelData_->value(), 2);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"start Start_Level_0 0", "complete Complete_Level_0 0",
                                              "start Start_Level_1 0"}));
}

TEST_F(EventsManagerTest, LosingKeepsTheLevelAndTheNextPlayStartsItAgain) {
  events_->OnInGameEnter();
  events_->OnLoseEnter();
  events_->OnInGameEnter();
  EXPECT_FALSE(world().prefs().HasKey(EventsManager::kLevelKey));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"start Start_Level_0 0", "fail Fail_Level_0 0", "start Start_Level_0 0"}));
}

TEST_F(EventsManagerTest, TheLevelNumberStopsAtItsLargestValueInsteadOfWrapping) {
  // Both the level value, stored number plus one, and the step on a win would overflow an int
  // here.
  world().prefs().SetInt(EventsManager::kLevelKey, INT_MAX);
  events_->OnInGameEnter();
  EXPECT_EQ(levelData_->value(), INT_MAX);
  events_->OnWinEnter();
  EXPECT_EQ(StoredLevel(), INT_MAX);
}

TEST_F(EventsManagerTest, TheLevelNumberSurvivesARestart) {
  events_->OnWinEnter();
  events_->OnWinEnter();
  // Two wins took the number from 0 to 2. The frame lets the preferences pass to the writer before
  // the disk is checked.
  Step();
  EXPECT_EQ(StoredOnDisk(EventsManager::kLevelKey), 2);
  Restart();
  MakeManager();
  events_->OnInGameEnter();
  // No play started before the restart, so the 3 can only come from the number read back from
  // disk.
  EXPECT_EQ(levelData_->value(), 3);
  EXPECT_EQ(Sent().back(), "start Start_Level_2 0");
}

TEST_F(EventsManagerTest, EachEventIsAlsoToldToTheSdksListeners) {
  std::vector<std::string> told;
  // No frame is stepped below, so the listener must be told within the hook calls themselves.
  world().service<engine::AdsService>().sdk().progressionSent.Subscribe(
      [&](engine::ProgressionStatus status, const std::string& name, int) {
        told.push_back(std::string(engine::ToString(status)) + " " + name);
      });
  events_->OnInGameEnter();
  events_->OnLoseEnter();
  EXPECT_EQ(told, (std::vector<std::string>{"start Start_Level_0", "fail Fail_Level_0"}));
}

}  // namespace
