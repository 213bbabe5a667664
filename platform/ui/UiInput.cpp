/*
 * Turns the pointer's raw state into calls on PointerTarget components. InputReady drives it each
 * frame: a press goes from a screen point to the top-most graphic, then up the parents to a
 * component that handles it, which pressed_ remembers until the release. The hit tests read the
 * canvas list kept by Add and Remove, while roots_ and candidates_ are scratch refilled by
 * Raycast. lastPosition_ is updated after the handlers have run, so drag and release events carry
 * the movement since the previous frame.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A canvas added twice keeps its first place, which matters because canvases of equal sorting
// order are layered in list order.
void UiInput::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
  // A hit test's list of roots has room for every canvas: a press in play allocates nothing.
  if (roots_.capacity() < canvases_.capacity()) roots_.reserve(canvases_.capacity());
}

void UiInput::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiInput::InputReady() {
  // Canvases are fitted before any hit test, so the rectangles tested below match the current
  // screen.
  for (Canvas* canvas : canvases_) canvas->FitScreen();

  const Input& input = world().input();
  const Vector2 position = input.pointerPosition();
  // The release comes before the press: when both arrive in one frame, the old target gets its up
  // and click before pressed_ is overwritten.
  if (input.pointerRawUp()) EndPress(position);
  if (input.pointerRawDown()) {
    BeginPress(position);
  } else if (input.pointerRawHeld() && position != lastPosition_) {
    Drag(position);
  }
  lastPosition_ = position;
}

// Walks depth first and pushes an object's own graphics before its children's, so a later
// candidate lies on top. `blocks` is the state inherited from the ancestors; an inactive object or
// a disabled canvas cuts off its whole subtree.
void UiInput::CollectTargets(const Transform& at, bool blocks) {
  const GameObject& object = at.gameObject();
  if (!object.activeInHierarchy() || object.destroying()) return;
  for (const auto& c : object.components()) {
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && !canvas->enabled()) return;
    if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled()) {
      // A group that does not block turns the subtree off. One that blocks can turn it back on
      // only when it ignores its parents; otherwise an inherited false stays false.
      blocks = group->blocksRaycasts() && (blocks || group->ignoreParentGroups());
    }
  }
  if (blocks) {
    for (const auto& c : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (graphic && graphic->enabled() && graphic->raycastTarget() && !graphic->destroying()) {
        candidates_.push_back(graphic);
      }
    }
  }
  // Children are visited even when `blocks` is false, since a group further down may turn raycasts
  // on again.
  for (const Transform* child : at.children()) CollectTargets(*child, blocks);
}

Graphic* UiInput::Raycast(Vector2 screenPoint) {
  roots_.clear();
  for (Canvas* canvas : canvases_) {
    if (canvas->isRootCanvas() && canvas->renderMode() != RenderMode::WorldSpace && canvas->isActiveAndEnabled()) {
      roots_.push_back(canvas);
    }
  }
  // Stable by insertion, in place: a handful of canvases, and no buffer to allocate.
  for (std::size_t i = 1; i < roots_.size(); ++i)
    for (std::size_t j = i; j > 0 && roots_[j]->sortingOrder() < roots_[j - 1]->sortingOrder(); --j)
      std::swap(roots_[j], roots_[j - 1]);
  candidates_.clear();
  for (const Canvas* root : roots_) {
    // A root canvas can itself sit under canvas groups, so its starting state is asked of its
    // parent.
    const Transform* parent = root->transform().parent();
    CollectTargets(root->transform(), !parent || CanvasGroup::BlocksRaycastsAt(*parent));
  }
  for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it) {
    const auto* rect = (*it)->gameObject().GetComponent<RectTransform>();
    if (rect && rect->GetPixelRect().Contains(screenPoint)) return *it;
  }
  return nullptr;
}

Component* UiInput::TargetAt(Vector2 screenPoint) {
  Graphic* hit = Raycast(screenPoint);
  if (!hit) return nullptr;
  // Climbs from the widget hit, so a press on a button's label reaches the button. Disabled or
  // dying targets are passed over and the climb goes on.
  for (const Transform* t = &hit->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (dynamic_cast<PointerTarget*>(c.get()) && c->isActiveAndEnabled() && !c->destroying()) return c.get();
    }
  }
  return nullptr;
}

void UiInput::BeginPress(Vector2 position) {
  Component* target = TargetAt(position);
  // Set before the handler runs, so pressedTarget() already names the target inside OnPointerDown.
  // A miss stores null, and later drags and the release then do nothing.
  pressed_ = target;
  if (!target) return;
  pressPosition_ = position;
  auto& handler = dynamic_cast<PointerTarget&>(*target);
  if (handler.capturesPointer()) world().input().CapturePointer();
  handler.OnPointerDown({position, position, {}});
}

void UiInput::Drag(Vector2 position) {
  Component* target = pressed_.get();
  if (!target) return;
  dynamic_cast<PointerTarget&>(*target).OnPointerDrag({position, pressPosition_, position - lastPosition_});
}

void UiInput::EndPress(Vector2 position) {
  Component* target = pressed_.get();
  // Cleared before the callbacks, so pressedTarget() is already null inside OnPointerUp and
  // OnPointerClick.
  pressed_ = nullptr;
  if (!target) return;
  auto& handler = dynamic_cast<PointerTarget&>(*target);
  const PointerEvent event{position, pressPosition_, position - lastPosition_};
  handler.OnPointerUp(event);
  // A click needs the release to land on the same target as the press; released elsewhere, the
  // target gets only the up.
  if (TargetAt(position) == target) handler.OnPointerClick(event);
}

}  // namespace engine
