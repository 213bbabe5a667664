#pragma once
#include <string_view>

#include "kit/startup/ProgressionStatus.h"

namespace ZIDIV::Analytics {

/// The kit's analytics facade. No event leaves the program; the one effect
/// is on the saved level time, which the start and the completion of an
/// early level set back to 0.
class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  /// The highest level number whose events count.
  static inline int maxLevelsToSendEvents = 30;

  /// Both expect the saved record to be loaded.
  static void NewProgressionEvent(ProgressionStatus _status, std::string_view _message);
  /// A design event; sent nowhere.
  static void NewDesignEvent(std::string_view _message);
  /// For a saved level up to maxLevelsToSendEvents, a Start or Complete sets the saved level time back to 0.
  static void LevelProgressionEvent(ProgressionStatus _status);
};

}  // namespace ZIDIV::Analytics
