/*
 * Pairs the level being loaded with the stage its load has reached; SetStage moves the stage on,
 * and the queries read it.
 */
#pragma once
#include <memory>

#include "platform/packages/levels/LevelDescription.h"
#include "platform/packages/levels/LoadingStage.h"

namespace engine {

// The handle of one level load.
class LoadingProgress {
 public:
  explicit LoadingProgress(std::shared_ptr<LevelDescription> level) : level_(std::move(level)) {}

  const std::shared_ptr<LevelDescription>& level() const { return level_; }
  LoadingStage stage() const { return stage_; }
  // Ended, one way or another.
  bool isDone() const {
    // Refused and Failed also count as ended, so a caller that waits on this needs succeeded() to
    // tell them from Done.
    return stage_ == LoadingStage::Done || stage_ == LoadingStage::Refused || stage_ == LoadingStage::Failed;
  }
  bool succeeded() const { return stage_ == LoadingStage::Done; }

  void SetStage(LoadingStage stage) { stage_ = stage; }

 private:
  std::shared_ptr<LevelDescription> level_;
  LoadingStage stage_ = LoadingStage::OpeningScreen;
};

}  // namespace engine
