/*
 * Forwards the calls on a handle to its slot in the TweenSystem, found by index and generation.
 * Once the slot is released its generation changes, Find returns null and the call does nothing.
 */
#include "platform/packages/tween/Tween.h"

#include "platform/core/Object.h"
#include "platform/packages/tween/TweenSystem.h"

namespace engine {

bool Tween::IsActive() const { return system_ && system_->Find(index_, generation_); }

void Tween::Complete() const {
  if (system_) system_->CompleteNow(index_, generation_);
}

void Tween::Kill(bool complete) const {
  if (!system_) return;
  if (complete) {
    Complete();
  } else if (system_->Find(index_, generation_)) {
    // Release takes only an index and checks nothing, so the Find above must first confirm that
    // the slot still belongs to this tween.
    system_->Release(index_);
  }
}

Tween Tween::SetDelay(float seconds) const {
  if (auto* slot = system_ ? system_->Find(index_, generation_) : nullptr) slot->delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  if (auto* slot = system_ ? system_->Find(index_, generation_) : nullptr) slot->ease = ease;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (auto* slot = system_ ? system_->Find(index_, generation_) : nullptr) slot->onComplete = std::move(callback);
  return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) const {
  if (auto* slot = system_ ? system_->Find(index_, generation_) : nullptr) slot->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween Tween::SetLink(const Object& owner) const {
  // Kept as an id, which the system looks up at each advance, so no pointer to a destroyed owner
  // is left behind.
  if (auto* slot = system_ ? system_->Find(index_, generation_) : nullptr) slot->link = owner.id();
  return *this;
}

}  // namespace engine
