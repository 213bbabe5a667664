/*
 * Builds the zombie that the animator tests share: the tree Zombie, Body, Leg, Foot, with a
 * Listener and an Animator on its root. The controller is parsed from kZombieController, whose
 * curves name their targets by path from the animator's object, so "Body/Leg" has to match the
 * names given here. Events of the playing clip reach the Listener through ReceiveMessage. Tests
 * move time with Advance or the frame loop, then read the state, the transforms or what was heard.
 */
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "tests/support/SceneFixture.h"

namespace anim_test {

// Notes the animation events its object receives.
struct Listener : engine::Component {
  // Grows until a test clears it, so a count covers all that was heard since then.
  std::vector<std::string> heard;
  // With this default the "Attack" event finds no taker, which the test of unanswered events
  // relies on.
  std::string answersTo = "Step";
  bool ReceiveMessage(std::string_view function) override {
    // False means "not mine": an event that every component turns down is logged as having no
    // receiver.
    if (function != answersTo) return false;
    heard.push_back(std::string(function));
    return true;
  }
};

// A small zombie: walks (a looping step event at 0.5 s, the leg swinging),
// crawls once "NoLegs" is set and the walk reaches its half, attacks while
// "Attack" holds, flinches on the "Hit" trigger from any state.
inline const char* kZombieController = R"({
  "parameters": [
    {"name": "Attack", "type": "bool"},
    {"name": "NoLegs", "type": "bool"},
    {"name": "Hit", "type": "trigger"},
    {"name": "Velocity", "type": "float", "default": 1.5},
    {"name": "Level", "type": "int", "default": 2}
  ],
  "clips": [
    {"name": "Walk", "length": 1, "loop": true,
     "events": [{"time": 0.5, "function": "Step"}],
     "curves": [{"path": "Body/Leg", "property": "localEulerAngles",
                 "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.5, "value": [40, 0, 0]}, {"t": 1, "value": [0, 0, 0]}]}]},
    {"name": "Crawl", "length": 2, "loop": true,
     "curves": [{"path": "Body", "property": "localPosition",
                 "keys": [{"t": 0, "value": [0, 0.3, 0]}, {"t": 2, "value": [0, 0.3, 0.5]}]}]},
    {"name": "Attack", "length": 1,
     "events": [{"time": 0.6, "function": "Attack"}]},
    {"name": "Flinch", "length": 0.5}
  ],
  "states": [
    {"name": "Walk", "clip": "Walk"},
    {"name": "Crawl", "clip": "Crawl"},
    {"name": "Attack", "clip": "Attack"},
    {"name": "Flinch", "clip": "Flinch"}
  ],
  "transitions": [
    {"from": "Any", "to": "Flinch", "conditions": [{"param": "Hit", "mode": "If"}]},
    {"from": "Flinch", "to": "Walk", "hasExitTime": true, "exitTime": 1},
    {"from": "Walk", "to": "Crawl", "hasExitTime": true, "exitTime": 0.5,
     "conditions": [{"param": "NoLegs", "mode": "If"}]},
    {"from": "Walk", "to": "Attack", "conditions": [{"param": "Attack", "mode": "If"}]},
    {"from": "Attack", "to": "Walk", "conditions": [{"param": "Attack", "mode": "IfNot"}]}
  ],
  "defaultState": "Walk"
})";

// Parses anew on each call, so animators built through it do not share a controller. A bad
// document fails the test and gives null, since an assertion that returns is not possible in a
// function with a result.
inline std::shared_ptr<engine::AnimatorController> ZombieController() {
  std::string error;
  auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(kZombieController), &error);
  EXPECT_TRUE(c) << error;
  return c;
}

class AnimatorFixture : public testing_support::SceneFixture {
 protected:
  AnimatorFixture() {
    zombie_ = Make("Zombie");
    body_ = Make("Body", &zombie_->transform());
    leg_ = Make("Leg", &body_->transform());
    foot_ = Make("Foot", &leg_->transform());
    // One unit below the leg: without this offset the foot would sit on the pivot and not move
    // when the leg turns.
    foot_->transform().SetLocalPosition({0, -1, 0});
    listener_ = zombie_->AddComponent<Listener>();
    // Added last, when the parts named by its curves already exist.
    animator_ = zombie_->AddComponent<engine::Animator>(ZombieController());
  }

  engine::Animator& animator() { return *animator_; }
  Listener& listener() { return *listener_; }
  engine::Transform& body() { return body_->transform(); }
  engine::Transform& leg() { return leg_->transform(); }
  engine::Transform& foot() { return foot_->transform(); }
  // An own string, so the text stays good after the animator changes state.
  std::string state() { return std::string(animator_->GetCurrentAnimatorStateInfo().name); }
  float normalizedTime() { return animator_->GetCurrentAnimatorStateInfo().normalizedTime; }

 private:
  // Not owned here. A test may destroy the body or the leg through the world, and its accessor
  // must not be used after that.
  engine::GameObject* zombie_;
  engine::GameObject* body_;
  engine::GameObject* leg_;
  engine::GameObject* foot_;
  Listener* listener_;
  engine::Animator* animator_;
};

}  // namespace anim_test
