#pragma once
#include <cstdint>
#include <functional>

#include "platform/packages/tween/Ease.h"

namespace engine {

class Object;
class TweenSystem;

// A cheap handle to a running tween or delayed call. A default handle, and
// one whose tween has ended, is empty: every call on it does nothing. Valid
// as long as the World that made the tween. Setters return the handle, so
// they chain: Tweens::Move(t, to, 1).SetDelay(0.5f).OnComplete(done);
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  // Jumps to the end value and fires the completion callback, once.
  void Complete() const;
  // Stops where it is, silently unless `complete` asks for Complete().
  void Kill(bool complete = false) const;

  // Before the tween starts; the start value is read once the delay has passed.
  Tween SetDelay(float seconds) const;
  Tween SetEase(Ease ease) const;
  Tween OnComplete(std::function<void()> callback) const;
  // True: runs on unscaled time, so it goes on at a time scale of 0.
  Tween SetUpdate(bool ignoreTimeScale) const;
  // Ends the tween silently once `owner` (a scene object or component) is destroyed.
  Tween SetLink(const Object& owner) const;

  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}

  TweenSystem* system_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
