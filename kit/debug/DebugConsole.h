#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// A testers' panel on the saved record: hidden until its opening button has
/// been pressed more than ten times; it steps the level, adds or removes
/// coins and wipes the record, saving each change at once. Its operations
/// are bound to buttons (see DebugConsolePanel).
class DebugConsole : public engine::Component {
 public:
  int nbrOfDebugPresses = 0;  ///<  presses of the opening button so far
  engine::Ref<engine::Text> levelText;  ///<  shows the saved level, "Level N" in the player's language
  engine::Ref<engine::Text> coinsText;  ///<  shows the saved coins, "Coins N" in the player's language

  /// From the 11th press on, every press shows the panel and refreshes it.
  void OnDebugConsoleButtonPress();
  /// Hides the panel (its object goes inactive).
  void OnPressClose();
  /// true: the next level; false: the previous one, never below level 1.
  void SetNextLevel(bool _b);
  /// May be negative; the coins never go below 0.
  void AddCoins(std::int64_t _coins);
  /// A fresh record (SaveManager::Clear), saved at once, shown.
  void ClearSave();
  /// Writes the saved level and coins into the two labels.
  void UpdateDebugUI();
};

}  // namespace ZIDIV
