/*
 * Turns what the canvas shows into pointer and touch input, one step per call of Act. Tap and Drag
 * begin a gesture and the members carry it over the following calls: a pending release goes first,
 * then a running drag, then the settling wait, and the screen is looked at when none of these is
 * left. Act therefore has to run once before each frame.
 */
#include "app/scenes/KitShowcaseBot.h"

#include <cmath>
#include <string>

#include "app/scenes/KitShowcase.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Touch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Where a shown widget sits on the screen, or nothing when it is not shown.
bool Visible(engine::World& world, std::string_view name, engine::Vector2& at) {
  engine::GameObject* object = world.Find(name);
  if (!object || !object->activeInHierarchy() || !engine::Canvas::DrawsAt(object->transform())) return false;
  at = engine::RectTransform::Of(*object).GetPixelRect().center();
  return true;
}

}  // namespace

void KitShowcaseBot::Tap(engine::World& world, engine::Vector2 at) {
  world.input().MovePointer(at);
  world.input().PressPointer();
  // The press and its release fall in separate calls. With the tap in call 1, call 2 releases,
  // calls 3 to 14 count down from 12, and call 15 looks at the screen again.
  releasePending_ = true;
  wait_ = kSettleFrames;
}

void KitShowcaseBot::Drag(engine::World& world) {
  const engine::Screen& screen = world.screen();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  const float angle = 2.f * 3.14159265f * static_cast<float>(dragFrame_) / kDragFrames;
  // Frames 0 and 60 both give (0.5w, 0.55h), frame 15 gives (0.75w, 0.7h) and frame 30 (0.5w,
  // 0.85h), so the path closes after 61 calls.
  const engine::Vector2 at{w * (0.5f + 0.25f * std::sin(angle)), h * (0.55f + 0.15f * (1.f - std::cos(angle)))};
  engine::TouchPhase phase = engine::TouchPhase::Moved;
  if (dragFrame_ == 0) phase = engine::TouchPhase::Began;
  if (dragFrame_ == kDragFrames) phase = engine::TouchPhase::Ended;
  world.input().SetTouches({engine::Touch{0, at, {}, phase}});
  if (++dragFrame_ > kDragFrames) {
    dragFrame_ = -1;
    draggedThisGame_ = true;
    wait_ = kSettleFrames;
  }
}

void KitShowcaseBot::Act(engine::World& world) {
  if (releasePending_) {
    world.input().ReleasePointer();
    releasePending_ = false;
    return;
  }
  if (dragFrame_ >= 0) {
    Drag(world);
    return;
  }
  // Takes away the Ended touch that the last call of Drag left in the input.
  world.input().SetTouches({});
  if (wait_ > 0) {
    --wait_;
    return;
  }

  engine::Vector2 at;
  if (Visible(world, kit_showcase::kResultButton, at)) {
    Tap(world, at);
    return;
  }
  engine::Vector2 win, lose;
  if (Visible(world, kit_showcase::kWinButton, win) && Visible(world, kit_showcase::kLoseButton, lose)) {
    if (!draggedThisGame_) {
      dragFrame_ = 0;
      Drag(world);
      return;
    }
    Tap(world, nextWin_ ? win : lose);
    nextWin_ = !nextWin_;
    draggedThisGame_ = false;
    ++gamesEnded_;
    return;
  }
  if (Visible(world, kit_showcase::kTapToPlay, at)) Tap(world, at);
}
