/*
 * Turns the three pointer callbacks into one areaTouched notification on the world's
 * TouchAreaEvents. Subscribers hear every area in one place and tell them apart by the first
 * argument.
 */
#include "platform/packages/windows/TouchArea.h"

#include "platform/core/World.h"
#include "platform/packages/windows/TouchAreaEvents.h"

namespace engine {

void TouchArea::OnPointerDown(const PointerEvent& event) { Raise(PointerEventType::Down, event); }

void TouchArea::OnPointerDrag(const PointerEvent& event) { Raise(PointerEventType::Drag, event); }

void TouchArea::OnPointerUp(const PointerEvent& event) { Raise(PointerEventType::Up, event); }

void TouchArea::Raise(PointerEventType type, const PointerEvent& event) {
  world().service<TouchAreaEvents>().areaTouched.Invoke(*this, type, event);
}

}  // namespace engine
