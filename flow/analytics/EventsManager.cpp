/*
 * Builds an event name from the stored level and sends it to the SDK. Only the win hook advances
 * the stored number. With 4 stored, entering play sets levelData to 5 and sends Start_Level_4, a
 * loss sends Fail_Level_4, and a win sends Complete_Level_4 and stores 5.
 */
#include "flow/analytics/EventsManager.h"

#include <charconv>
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

const std::string& EventsManager::EventName(std::string_view prefix) {
  char digits[16];
  // A 32-bit int takes at most 11 characters with its sign, so 16 are enough and the conversion's
  // error code needs no check.
  const auto written = std::to_chars(digits, digits + sizeof digits, StoredLevel());
  eventName_.assign(prefix).append(digits, written.ptr);
  return eventName_;
}

void EventsManager::OnInGameEnter() {
  if (levelData) {
    levelData->SetValue(PlusOne(StoredLevel()));
  } else {
    engine::Log::Error("EventsManager '" + name() + "': levelData is not set");
  }
  world().service<engine::AdsService>().sdk().ProgressionEvent(
      engine::ProgressionStatus::Start, EventName("Start_Level_"), 0);
}

void EventsManager::OnWinEnter() {
  world().service<engine::AdsService>().sdk().ProgressionEvent(
      engine::ProgressionStatus::Complete, EventName("Complete_Level_"), 0);
  // Stored after the event, whose name must still carry the level just won.
  world().prefs().SetInt(kLevelKey, PlusOne(StoredLevel()));
}

void EventsManager::OnLoseEnter() {
  world().service<engine::AdsService>().sdk().ProgressionEvent(
      engine::ProgressionStatus::Fail, EventName("Fail_Level_"), 0);
}
