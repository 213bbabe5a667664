/*
 * Edits the level and coins directly in SaveManager's shared record, then saves it and refreshes
 * the labels, so the panel keeps no copy that could go stale. The press count is not reset on
 * closing: once the panel has been opened, a single press brings it back.
 */
#include "kit/debug/DebugConsole.h"

#include <limits>
#include <string>

#include "kit/localization/LanguageManager.h"
#include "kit/save/SaveManager.h"
#include "platform/core/GameObject.h"

namespace ZIDIV {
namespace {

constexpr int kPressesBeforeOpening = 10;

Progression& progression() { return SaveManager::saveContainer.progression; }

}  // namespace

void DebugConsole::OnDebugConsoleButtonPress() {
  // Stops at the largest int, because signed overflow is undefined behaviour.
  if (nbrOfDebugPresses < std::numeric_limits<int>::max()) ++nbrOfDebugPresses;
  if (nbrOfDebugPresses <= kPressesBeforeOpening) return;
  gameObject().SetActive(true);
  UpdateDebugUI();
}

void DebugConsole::OnPressClose() { gameObject().SetActive(false); }

void DebugConsole::SetNextLevel(bool _b) {
  std::int32_t& level = progression().level;
  if (_b && level < std::numeric_limits<std::int32_t>::max()) ++level;
  // At level 1 nothing is subtracted, but the labels are still refreshed and the record saved.
  if (!_b && level > 1) --level;
  UpdateDebugUI();
  SaveManager::Save(true);
}

void DebugConsole::AddCoins(std::int64_t _coins) {
  std::int64_t& coins = progression().coins;
  std::int64_t sum = 0;
  // A sum past the 64-bit range stays at its end rather than wrapping round.
  if (__builtin_add_overflow(coins, _coins, &sum))
    sum = _coins > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  // Removing 100 from 50 coins gives -50, which is stored as 0.
  coins = sum < 0 ? 0 : sum;
  UpdateDebugUI();
  SaveManager::Save(true);
}

void DebugConsole::ClearSave() {
  SaveManager::Clear();
  SaveManager::Save(true);
  UpdateDebugUI();
}

void DebugConsole::UpdateDebugUI() {
  // In the player's language when the table has the rows, as written when it does not.
  const auto shown = [](const char* key, const char* fallback, const std::string& number) {
    // Both the table's row and the fallback are patterns in which {0} stands for the number: level
    // 7 with the fallback reads "Level 7".
    std::string pattern = LanguageManager::HasText(key) ? LanguageManager::GetText(key) : std::string(fallback);
    return FormatText(pattern, {number});
  };
  if (engine::Text* text = levelText.get())
    text->SetText(shown("debug_level", "Level {0}", std::to_string(progression().level)));
  if (engine::Text* text = coinsText.get())
    text->SetText(shown("debug_coins", "Coins {0}", std::to_string(progression().coins)));
}

}  // namespace ZIDIV
