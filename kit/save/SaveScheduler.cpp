/*
 * Passes the world's frame, scene-change and shutdown calls on to SaveManager's static pending
 * save, and grants each new frame number to its first claimer only.
 */
#include "kit/save/SaveScheduler.h"

#include "kit/save/SaveManager.h"

namespace ZIDIV {

// After Shutdown this second Unbind changes nothing.
SaveScheduler::~SaveScheduler() { SaveManager::Unbind(world()); }

void SaveScheduler::Frame() {
  SaveManager::NoticeFailedWrite();
  SaveManager::WritePending(false);
}

void SaveScheduler::SceneUnloading() { SaveManager::WritePending(true); }

void SaveScheduler::Shutdown() {
  SaveManager::WritePending(true);
  SaveManager::Unbind(world());
}

bool SaveScheduler::ClaimFrame(std::int64_t frame) {
  if (frame == timedFrame_) return false;
  timedFrame_ = frame;
  return true;
}

}  // namespace ZIDIV
