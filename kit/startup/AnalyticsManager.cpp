/*
 * Of the three event calls only LevelProgressionEvent does anything: it resets the level time in
 * the saved record.
 */
#include "kit/startup/AnalyticsManager.h"

#include "kit/save/SaveManager.h"

namespace ZIDIV::Analytics {

void AnalyticsManager::NewProgressionEvent(ProgressionStatus, std::string_view) {}

void AnalyticsManager::NewDesignEvent(std::string_view) {}

void AnalyticsManager::LevelProgressionEvent(ProgressionStatus _status) {
  Progression& progression = SaveManager::saveContainer.progression;
  if (progression.level > maxLevelsToSendEvents) return;
  // With the limit at 30, level 30 still resets and level 31 leaves the time alone.
  if (_status == ProgressionStatus::Start || _status == ProgressionStatus::Complete) progression.levelDuration = 0;
}

}  // namespace ZIDIV::Analytics
