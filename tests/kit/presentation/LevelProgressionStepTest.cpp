/*
 * Checks the looks of one step of a level bar: which of its two markers and two pins are active,
 * and how showing it restores the scale of its container. The fixture builds a step below a
 * container, with its images and pins as children, and look() gathers their active flags into one
 * array. The table runs its operations one after another on the same step, so a row also expects
 * whatever the earlier rows left behind.
 */
#include "kit/presentation/LevelProgressionStep.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class LevelProgressionStepTest : public testing_support::SceneFixture {
 protected:
  LevelProgressionStepTest() {
    engine::World::ConstructionScope scope(world());
    container_ = Make("Container");
    engine::GameObject* object = Make("Step", &container_->transform());
    step_ = object->AddComponent<LevelProgressionStep>();
    step_->parent = &container_->transform();
    step_->levelStepImage = Make("Base", &object->transform())->AddComponent<engine::Image>();
    step_->levelStepCurrentLvlImage = Make("Current", &object->transform())->AddComponent<engine::Image>();
    step_->levelStepCompleteLvlImage = Make("Complete", &object->transform())->AddComponent<engine::Image>();
    step_->bossPinObject = Make("Boss", &object->transform());
    step_->bonusPinObject = Make("Bonus", &object->transform());
  }
  // The order is current marker, complete marker, boss pin, bonus pin; the arrays in the table
  // below follow it.
  std::array<bool, 4> look() const {
    return {step_->levelStepCurrentLvlImage->gameObject().activeSelf(),
            step_->levelStepCompleteLvlImage->gameObject().activeSelf(), step_->bossPinObject->activeSelf(),
            step_->bonusPinObject->activeSelf()};
  }

  engine::GameObject* container_ = nullptr;
  LevelProgressionStep* step_ = nullptr;
};

TEST_F(LevelProgressionStepTest, MarkersAndPinsAreSetIndependently) {
  // Starts from grey, so the white expected after the first operation must have been set by that
  // operation.
  step_->levelStepImage->SetColor({0.2f, 0.2f, 0.2f, 1});
  // Game objects start active, so the first DoEmpty clears both markers while both pins still
  // show. SetBossPin then leaves the boss pin and turns the bonus pin off, and the marker calls
  // that follow carry that pin state along unchanged.
  const struct {
    std::function<void(LevelProgressionStep&)> operation;
    std::array<bool, 4> look;
  } steps[] = {
      {[](LevelProgressionStep& s) { s.DoEmpty(); }, {false, false, true, true}},
      {[](LevelProgressionStep& s) { s.SetBossPin(); }, {false, false, true, false}},
      {[](LevelProgressionStep& s) { s.DoCurrent(); }, {true, false, true, false}},
      {[](LevelProgressionStep& s) { s.SetBonusPin(); }, {true, false, false, true}},
      {[](LevelProgressionStep& s) { s.DoFill(); }, {false, true, false, true}},
      {[](LevelProgressionStep& s) { s.SetNonePin(); }, {false, true, false, false}},
      {[](LevelProgressionStep& s) { s.DoEmpty(); }, {false, false, false, false}},
      {[](LevelProgressionStep& s) { s.DoComplete(); }, {false, true, false, false}},  // the same look as DoFill
  };
  for (const auto& s : steps) {
    s.operation(*step_);
    EXPECT_EQ(look(), s.look);
    EXPECT_EQ(step_->levelStepImage->color(), engine::Color::white());
  }
}

TEST_F(LevelProgressionStepTest, ShowingAgainBringsTheContainerBackToFullSize) {
  // Two objects are involved: DoShow changes the active flag of the step, but the scale it
  // restores is that of the parent container.
  container_->transform().SetLocalScale(engine::Vector3::zero());
  step_->DoShow(false);
  EXPECT_FALSE(step_->gameObject().activeSelf());
  step_->DoShow(true);
  EXPECT_EQ(container_->transform().localScale(), engine::Vector3::one());
}

}  // namespace
}  // namespace ZIDIV
