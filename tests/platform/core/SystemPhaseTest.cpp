#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

std::vector<std::string>& Calls(engine::World& world);

class Late : public engine::System {
 public:
  using System::System;
  int order() const override { return -1; }  // sorts before the one that makes it
  void Frame() override { Calls(world()).push_back("late"); }
};

class Maker : public engine::System {
 public:
  using System::System;
  void Frame() override {
    Calls(world()).push_back("maker");
    world().service<Late>();
  }
};

class Journal : public engine::System {
 public:
  using System::System;
  std::vector<std::string> calls;
};

std::vector<std::string>& Calls(engine::World& world) { return world.service<Journal>().calls; }

using SystemPhase = testing_support::SceneFixture;

// Phases walk a snapshot of the services (kept on a reused scratch stack):
// a service made during a phase first runs in the next one.
TEST_F(SystemPhase, AServiceMadeDuringAPhaseJoinsFromTheNextFrameInItsOrder) {
  world().service<Maker>();
  Step();
  EXPECT_EQ(Calls(world()), (std::vector<std::string>{"maker"}));
  Step();
  EXPECT_EQ(Calls(world()), (std::vector<std::string>{"maker", "late", "maker"}));
}

}  // namespace
