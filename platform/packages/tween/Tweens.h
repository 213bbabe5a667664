#pragma once
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"
#include "platform/packages/tween/Tween.h"
#include "platform/packages/tween/TweenSystem.h"

namespace engine {

class Transform;

// The short way to start tweens: Tweens::Move(transform, to, 1.f). Every tween
// starts with the default ease (OutQuad), no delay and scaled time, and reads
// its start value when it starts running (after its delay). A transform
// tween ends silently when the transform's scene object is destroyed.
namespace Tweens {

// The world position.
Tween Move(Transform& transform, Vector3 to, float duration);
// The local scale, uniformly.
Tween Scale(Transform& transform, float to, float duration);
// The world rotation to these Euler angles, the shortest way round.
Tween Rotate(Transform& transform, Vector3 toEulerAngles, float duration);
// Swings the local rotation by `punch` (Euler degrees) and back: `vibrato`
// moves a second (at least two: out and back), weaker each time; the moves
// past the start, to the other side, are scaled by `elasticity` (0 to 1; 0
// gives none). Vibrato 1 with elasticity 0 is one swing out and back. Ends exactly
// on the rotation it had when it started.
Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.f);

// Any value with + - and * float (float, Vector2, Vector3, Color) through a
// getter and a setter. `owner` (the scene object or component the setter
// writes to) bounds the tween: it ends silently once the owner is destroyed.
template <class Owner, class T>
  requires std::is_base_of_v<Object, Owner>
Tween To(const Owner& owner, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
  struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
    T from;
    T to;
  };
  return owner.world().template service<TweenSystem>().Write(
      &owner, duration,
      [a = Accessor{std::move(getter), std::move(setter), T{}, to}](bool begin, float progress) mutable {
        if (begin) {
          a.from = a.get();
          return;
        }
        a.set(progress == 1.f ? a.to : a.from + (a.to - a.from) * progress);
      });
}

// A float (an alpha, a volume) through a getter and a setter; see To.
template <class Owner>
  requires std::is_base_of_v<Object, Owner>
Tween Float(const Owner& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration) {
  return To<Owner, float>(owner, std::move(getter), std::move(setter), to, duration);
}

// Calls `callback` once `delay` seconds have passed, on unscaled time unless
// asked otherwise (as the usual tweening libraries do). Without an owner it
// outlives scene loads.
Tween DelayedCall(World& world, float delay, std::function<void()> callback, bool ignoreTimeScale = true);
// The same, dropped silently if `owner` (the scene object or component the
// callback uses) is destroyed first.
template <class Owner>
  requires std::is_base_of_v<Object, Owner>
Tween DelayedCall(const Owner& owner, float delay, std::function<void()> callback, bool ignoreTimeScale = true) {
  return DelayedCall(owner.world(), delay, std::move(callback), ignoreTimeScale).SetLink(owner);
}

}  // namespace Tweens
}  // namespace engine
