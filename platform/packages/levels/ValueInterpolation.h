#pragma once
#include <functional>

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace engine {

// A routine that moves a value from `from` to `to` over `duration` seconds
// of scaled game time (a time scale of 0 holds it), calling `setter` with
// `interpolate(from, to, t)` once a frame, t going from 0 to 1; the last
// call is always `setter(to)`. Start it on a behaviour, or await it.
template <class T>
Routine InterpolateValue(World& world, T from, T to, float duration,
                         std::function<T(const T&, const T&, float)> interpolate,
                         std::function<void(const T&)> setter) {
  float elapsed = 0.f;
  while (elapsed < duration) {
    setter(interpolate(from, to, elapsed / duration));
    co_await NextFrame{};
    elapsed += world.time().deltaTime();
  }
  setter(to);
}

}  // namespace engine
