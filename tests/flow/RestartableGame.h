#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/file/AtomicFile.h"
#include "platform/core/World.h"
#include "platform/file/DataFolder.h"
#include "platform/loop/HeadlessStepper.h"
#include "tests/support/SceneFixture.h"

namespace flow_testing {

// A game process on a data folder that a test can quit and start again:
// Restart() shuts the world down (as quitting does) and makes a new one on
// the same folder, with nothing carried over in memory.
class RestartableGame : public ::testing::Test {
 protected:
  RestartableGame() : dataDir_(testing_support::MakeTempDir("flow")) { Boot(); }

  engine::World& world() { return *world_; }
  void Step(int frames = 1) { stepper_->Step(frames); }
  void StepSeconds(float seconds) { stepper_->StepSeconds(seconds); }
  void Restart() {
    stepper_.reset();
    world_.reset();
    Boot();
  }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // An int as it stands in the preference file on disk, if it is there,
  // once the writer has written what the frames handed it.
  std::optional<int> StoredOnDisk(const std::string& key) {
    world_->dataFolder().Flush();
    const auto bytes = engine::ReadWholeFile(dataDir_ / "prefs.json");
    if (!bytes) return std::nullopt;
    const auto document = nlohmann::json::parse(*bytes);
    const auto ints = document.find("ints");
    if (ints == document.end() || !ints->contains(key)) return std::nullopt;
    return (*ints)[key].get<int>();
  }

 private:
  void Boot() {
    world_ = std::make_unique<engine::World>(engine::WorldSettings{dataDir_, {}, 7});
    stepper_ = std::make_unique<engine::HeadlessStepper>(*world_, 1.f / 60.f, 7);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessStepper> stepper_;
};

}  // namespace flow_testing
