#pragma once
#include "platform/core/System.h"
#include "platform/events/Callback.h"
#include "platform/packages/windows/PointerEventType.h"

namespace engine {

class TouchArea;
struct PointerEvent;

// The one notification of every touch area of a world: (area, event type,
// pointer data), raised as the press happens.
class TouchAreaEvents : public System {
 public:
  using System::System;

  Callback<TouchArea&, PointerEventType, const PointerEvent&> areaTouched;
};

}  // namespace engine
