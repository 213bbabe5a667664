#pragma once

namespace engine {

// The moments of a press that a touch area reports.
enum class PointerEventType { Down, Up, Drag };

}  // namespace engine
