#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace engine {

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
  for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
    // A crowd's parts lie all over the heap: the parts an animator a little
    // ahead poses are asked for while this one's are posed, in stages that
    // read only what the stage before brought in.
    if (i + 2 < n)
      if (const Animator* ahead = animators_[i + 2]) __builtin_prefetch(ahead->bound_.data());
    if (i + 1 < n)
      if (const Animator* ahead = animators_[i + 1])
        for (const Animator::Bound& b : ahead->bound_) __builtin_prefetch(b.target, 1);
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
