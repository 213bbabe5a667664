#include "kit/save/SaveManager.h"

#include <string>
#include <system_error>

#include "kit/save/SaveScheduler.h"
#include "platform/app/AtomicFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ZIDIV {

void SaveManager::Awake() {
  world().DontDestroyOnLoad(&gameObject());
  world().service<SaveScheduler>();
  // A later manager of the same run keeps the live record: reloading the file
  // would throw away changes not written yet.
  if (world_ == &world()) return;
  world_ = &world();
  lastTimeSaved = 0.f;
  pending_ = false;
  LoadOrCreate();
}

void SaveManager::Update() {
  engine::World& w = world();
  if (w.service<SaveScheduler>().ClaimFrame(w.time().frameCount()))
    saveContainer.progression.levelDuration += w.time().deltaTime();
}

std::filesystem::path SaveManager::filePath() {
  if (!world_) return std::filesystem::path(filename);
  return world_->app().persistentDataPath() / filename;
}

void SaveManager::LoadOrCreate() {
  const std::filesystem::path path = filePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) {
    NewContainer();
    return;
  }
  std::string error;
  if (std::optional<SaveContainer> loaded = SaveContainer::Load(path, &error)) {
    saveContainer = std::move(*loaded);
    saveContainer.appVersion = world_->app().version();
    saveContainer.isFirstLaunch = false;
    return;
  }
  // Kept for whoever wants to look at it; the run starts from a fresh record.
  const std::filesystem::path aside = engine::MoveAside(path);
  engine::Log::Error("SaveManager: " + path.string() + " " + error + "; " +
                     (aside.empty() ? "it could not be moved aside either"
                                    : "moved aside to " + aside.filename().string()) +
                     "; starting from a fresh record");
  NewContainer();
}

bool SaveManager::Save(bool forceSave) {
  if (!world_) {
    engine::Log::Error("SaveManager: Save called before any save manager was created; nothing written");
    return false;
  }
  if (!forceSave && !DelayPassed()) {
    pending_ = true;
    return true;
  }
  return Write();
}

bool SaveManager::DelayPassed() {
  return world_->time().realtimeSinceStartup() > static_cast<double>(lastTimeSaved) + delayBetweenSaves;
}

bool SaveManager::Write() {
  lastTimeSaved = static_cast<float>(world_->time().realtimeSinceStartup());
  pending_ = false;
  std::string error;
  if (saveContainer.Save(filePath(), &error)) return true;
  pending_ = true;
  engine::Log::Error("SaveManager: could not write " + filePath().string() + ": " + error);
  return false;
}

void SaveManager::WritePending(bool ignoreDelay) {
  if (!pending_ || !world_) return;
  if (ignoreDelay || DelayPassed()) Write();
}

void SaveManager::Unbind(const engine::World& world) {
  if (world_ != &world) return;
  world_ = nullptr;
  pending_ = false;
}

void SaveManager::NewContainer() {
  saveContainer = SaveContainer{};
  saveContainer.appVersion = world_ ? world_->app().version() : engine::Application().version();
}

void SaveManager::Clear() { NewContainer(); }

}  // namespace ZIDIV
