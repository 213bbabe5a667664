#pragma once
#include <cstdint>

#include "platform/core/System.h"

namespace ZIDIV {

/// The save manager's hold on the frame: writes a held-back save once the
/// delay allows, before a scene change and at exit, and keeps the level
/// clock to one tick a frame however many managers a run has made.
class SaveScheduler : public engine::System {
 public:
  using System::System;
  ~SaveScheduler() override;

  /// Each frame: writes a held-back save once the delay allows.
  void Frame() override;
  /// Before a scene change: writes a held-back save now.
  void SceneUnloading() override;
  /// At the end of the run: writes a held-back save and lets go of the run.
  void Shutdown() override;

  /// True once per frame: the caller may add this frame's time.
  bool ClaimFrame(std::int64_t frame);

 private:
  std::int64_t timedFrame_ = -1;
};

}  // namespace ZIDIV
