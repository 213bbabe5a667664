#include "flow/analytics/EventsManager.h"

#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/ads/AdsService.h"
#include "platform/packages/databank/IntData.h"
#include "platform/math/Saturating.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

int PlusOne(int value) { return engine::SaturatingAdd(value, 1); }

}  // namespace

int EventsManager::StoredLevel() const { return world().prefs().GetInt(kLevelKey, 0); }

void EventsManager::OnInGameEnter() {
  if (levelData) {
    levelData->SetValue(PlusOne(StoredLevel()));
  } else {
    engine::Log::Error("EventsManager '" + name() + "': levelData is not set");
  }
  world().service<engine::AdsService>().sdk().ProgressionEvent(
      engine::ProgressionStatus::Start, "Start_Level_" + std::to_string(StoredLevel()), 0);
}

void EventsManager::OnWinEnter() {
  world().service<engine::AdsService>().sdk().ProgressionEvent(
      engine::ProgressionStatus::Complete, "Complete_Level_" + std::to_string(StoredLevel()), 0);
  world().prefs().SetInt(kLevelKey, PlusOne(StoredLevel()));
}

void EventsManager::OnLoseEnter() {
  world().service<engine::AdsService>().sdk().ProgressionEvent(
      engine::ProgressionStatus::Fail, "Fail_Level_" + std::to_string(StoredLevel()), 0);
}
