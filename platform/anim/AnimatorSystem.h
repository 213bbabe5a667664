#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/System.h"

namespace engine {

class Animator;

// Advances every enabled Animator once a frame, after the timed routines,
// tweens and navigation agents, with the frame's delta time (scaled, or
// unscaled for animators that ask).
class AnimatorSystem : public System {
 public:
  using System::System;

  int order() const override { return 30; }
  void Frame() override;

  std::size_t animatorCount() const { return animators_.size() - holes_; }

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  std::vector<Animator*> animators_;
  std::vector<Component*> receivers_;  // event receivers, a snapshot used as a stack
  std::size_t holes_ = 0;  // removed while walking; compacted after
  bool walking_ = false;
};

}  // namespace engine
