/*
 * Passes loads to LevelLoading, taking the level from the caller, from the collection or from the
 * current load.
 */
#include "flow/game/LevelHelper.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"

void LevelHelper::LoadLevel(std::shared_ptr<engine::LevelDescription> level) {
  world().service<engine::LevelLoading>().Load(std::move(level));
}

void LevelHelper::LoadNextLevel(std::shared_ptr<engine::LevelCollection> collection) {
  engine::LevelLoading& loading = world().service<engine::LevelLoading>();
  const std::shared_ptr<engine::LevelDescription> current = loading.currentLevel();
  // With no current level there is nothing to count from, so the call ends quietly.
  if (!current) return;
  if (!collection) {
    engine::Log::Error("LevelHelper.LoadNextLevel: no level collection given");
    return;
  }
  // With levels A, B and C, C is followed by A.
  loading.Load(collection->NextLevel(current.get(), true));
}

void LevelHelper::ReloadLevel() {
  engine::LevelLoading& loading = world().service<engine::LevelLoading>();
  if (std::shared_ptr<engine::LevelDescription> current = loading.currentLevel()) loading.Load(std::move(current));
}
