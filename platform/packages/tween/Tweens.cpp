/*
 * Forwards each free function to the TweenSystem of the right world. Transform tweens reach that
 * world through the transform's game object; DelayedCall has no object to start from, so its
 * caller passes the world in.
 */
#include "platform/packages/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine::Tweens {
namespace {
TweenSystem& SystemOf(Transform& transform) { return transform.gameObject().world().service<TweenSystem>(); }
}  // namespace

Tween Move(Transform& transform, Vector3 to, float duration) { return SystemOf(transform).Move(transform, to, duration); }

Tween Scale(Transform& transform, float to, float duration) {
  // One factor fills all three axes, so a `to` of 2 ends at (2, 2, 2) even if the object started
  // out unevenly scaled.
  return SystemOf(transform).Scale(transform, Vector3{to, to, to}, duration);
}

Tween Rotate(Transform& transform, Vector3 toEulerAngles, float duration) {
  return SystemOf(transform).Rotate(transform, Quaternion::Euler(toEulerAngles), duration);
}

Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return SystemOf(transform).PunchRotation(transform, punch, duration, vibrato, elasticity);
}

Tween DelayedCall(World& world, float delay, std::function<void()> callback, bool ignoreTimeScale) {
  return world.service<TweenSystem>().DelayedCall(delay, std::move(callback), ignoreTimeScale);
}

}  // namespace engine::Tweens
