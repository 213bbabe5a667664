#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Transform;

// Routes pointer 0 to the UI before game code reads it. Each frame, right
// after input is latched, it fits screen-space canvases to the screen, then:
// a press hit-tests the raycast-target widgets of the enabled screen-space
// canvases top-most first (higher sorting order, then later canvas, then
// later sibling on top; canvas groups that do not block raycasts let presses
// through) and hands the press to the nearest PointerTarget at or above the
// widget hit. A press some target takes is captured: the game's
// pointerDown/Held/Up do not see it. A press on a widget with no target
// above it is the game's, and so is one beside every widget.
class UiInput : public System {
 public:
  using System::System;

  void InputReady() override;

  // The top-most raycast-target widget under a screen point, or null.
  Graphic* Raycast(Vector2 screenPoint);
  // The target component a press at the point would reach, or null.
  Component* TargetAt(Vector2 screenPoint);
  // The target holding the current press, or null.
  Component* pressedTarget() const { return pressed_.get(); }

  // Canvases join while enabled.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  void BeginPress(Vector2 position);
  void EndPress(Vector2 position);
  void Drag(Vector2 position);
  void CollectTargets(const Transform& at, bool blocks);

  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> roots_;        // reused by each hit test
  std::vector<Graphic*> candidates_;  // bottom first
  Ref<Component> pressed_;
  Vector2 pressPosition_;
  Vector2 lastPosition_;
};

}  // namespace engine
