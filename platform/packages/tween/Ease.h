#pragma once
#include <cstdint>

namespace engine {

// Shapes of a tween's progress over its duration. OutQuad is the default of
// every tween, as in the usual tweening libraries.
enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  InSine,
  OutSine,
  InOutSine,
  OutElastic,
};

// Eased progress for t in [0, 1]: exactly 0 at or below 0 and exactly 1 at or
// above 1, so a tween lands on its end value. Back and Elastic overshoot in between.
float EasedValue(Ease ease, float t);

}  // namespace engine
