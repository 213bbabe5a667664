#pragma once
#include <cstdint>

#include "platform/scene/Prefab.h"

namespace ZIDIV {

/// The debug console as a template for a scene: an overlay canvas with an
/// invisible opening button in the top-left corner, and the hidden panel
/// (DebugConsole) with the level and coin labels and its buttons. The
/// buttons' labels come from the kit's localisation table.
class DebugConsolePanel {
 public:
  /// The template; instantiate it once in a scene that has a SaveManager and a LanguageManager.
  static engine::PrefabRef Prefab();

  /// Ids of the labels in content/kit/localization.csv.
  static constexpr int kTitleText = 23;
  static constexpr int kNextLevelText = 24;  ///<  "NEXT LEVEL"
  static constexpr int kPreviousLevelText = 25;  ///<  "PREVIOUS LEVEL"
  static constexpr int kAddCoinsText = 26;  ///<  "+100 COINS"
  static constexpr int kRemoveCoinsText = 27;  ///<  "-100 COINS"
  static constexpr int kClearSaveText = 28;  ///<  "CLEAR SAVE"
  static constexpr int kCloseText = 29;  ///<  "CLOSE"
  /// What the coin buttons add and take away.
  static constexpr std::int64_t kCoinStep = 100;
};

}  // namespace ZIDIV
