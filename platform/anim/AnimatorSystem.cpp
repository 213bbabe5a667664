#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefetch.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// How many animators ahead each stage works: a stage's reads must have come
// in before the next stage, two animators later, reads them.
constexpr std::size_t kObjectAhead = 6, kBindingsAhead = 4, kPartsAhead = 2;

}  // namespace

void AnimatorSystem::Add(Animator& animator) {
  if (animator.listed_) return;
  animator.listed_ = true;
  animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  if (!animator.listed_) return;
  animator.listed_ = false;
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (walking_) {
    *it = nullptr;  // an event switched it off mid-walk
    ++holes_;
  } else {
    animators_.erase(it);
  }
}

void AnimatorSystem::Frame() {
  const Time& time = world().time();
  walking_ = true;
  // Animators enabled by an event this frame start moving next frame.
  // A crowd's animators, their bindings and the parts they pose lie all over
  // the heap. Each stage asks for what the next one reads, from what the one
  // before brought in, so that no read waits: an animator far ahead, then its
  // bindings and its own placement, then the parts and the root they move.
  const auto at = [this, n = animators_.size()](std::size_t i) { return i < n ? animators_[i] : nullptr; };
  for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
    PrefetchLines(at(i + kObjectAhead), 128);  // what advancing and posing read
    if (const Animator* ahead = at(i + kBindingsAhead)) {
      PrefetchLines(ahead->targets_.data(), ahead->targets_.size() * sizeof(Transform*));
      PrefetchLines(&ahead->gameObject().transform(), 2 * 64);  // its root and its subtree's version
    }
    if (const Animator* ahead = at(i + kPartsAhead)) {
      for (const Transform* target : ahead->targets_) __builtin_prefetch(target, 1);
      __builtin_prefetch(reinterpret_cast<const char*>(&ahead->gameObject().transform().root()) + 64, 1);
    }
    Animator* a = animators_[i];
    if (!a || a->destroying()) continue;
    a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
  }
  walking_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = 0;
  }
}

}  // namespace engine
