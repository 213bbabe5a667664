#pragma once
#include "platform/packages/windows/PointerEventType.h"
#include "platform/packages/windows/UiNode.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

// A node that reports the presses it takes (down, drag, up) through the
// world's TouchAreaEvents. Presses reach it through a raycast-target
// widget on it or below it, an invisible image for instance.
class TouchArea : public UiNode, public PointerTarget {
 public:
  // Off: the game's own pointer reads also see the presses the area takes.
  bool capturePointer = true;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool capturesPointer() const override { return capturePointer; }

 private:
  void Raise(PointerEventType type, const PointerEvent& event);
};

}  // namespace engine
