#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"

namespace testing_support {

// A fresh temporary folder per test, removed afterwards.
inline std::filesystem::path MakeTempDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = tag + "-" + (info ? std::string(info->test_suite_name()) + "." + info->name() : "x");
  for (char& c : name)
    if (c == '/') c = '_';
  // The process id keeps runs from different build folders apart.
  auto dir = std::filesystem::temp_directory_path() / ("za-tests-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The one fixture game and engine tests build on: a world with its own data
// folder, a headless stepper at 60 frames a second and a fixed seed.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture()
      : dataDir_(MakeTempDir("data")),
        world_(engine::WorldSettings{dataDir_, {}, 7}),
        stepper_(world_, 1.f / 60.f, 7) {}

  engine::World& world() { return world_; }
  engine::Input& input() { return world_.input(); }
  void Step(int frames = 1) { stepper_.Step(frames); }
  void StepSeconds(float seconds) { stepper_.StepSeconds(seconds); }
  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return world_.CreateGameObject(name, parent);
  }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  engine::World world_;
  engine::HeadlessStepper stepper_;
};

}  // namespace testing_support
