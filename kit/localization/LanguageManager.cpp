/*
 * Keeps one live manager in a static pointer and answers the static calls from its parsed table.
 * Awake parses the columns before it picks the language, because the choice searches those
 * columns. A lookup by id indexes the current column directly, while a lookup by key goes through
 * keyIds_ first. SetLanguage switches and stores the choice before it raises OnLanguageChanged, so
 * subscribers already read the new language.
 */
#include "kit/localization/LanguageManager.h"

#include <charconv>

#include "kit/localization/LocalizationTable.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace ZIDIV {

void LanguageManager::Awake() {
  Instance = this;
  languagesSupported.clear();
  CheckAvailableLocalizations();
  // Takes the same text and separators as the parse above, so position i of each id vector belongs
  // to languagesSupported[i].
  keyIds_ = LocalizationTable::KeyIds(localizationText, rowSeparator, columnSeparator);
  ChooseStartLanguage();
  world().DontDestroyOnLoad(&gameObject());
}

void LanguageManager::OnDestroy() {
  // A later manager may have taken over Instance already; the older one must then leave it alone.
  if (Instance == this) Instance = nullptr;
}

void LanguageManager::CheckAvailableLocalizations() {
  languagesSupported = LocalizationTable::Parse(localizationText, rowSeparator, columnSeparator);
  if (languagesSupported.empty())
    engine::Log::Warning("LanguageManager: the localisation table's header names no language");
}

// Gives the column, or -1. An exact match wins; otherwise plain Chinese falls to the simplified
// column, and either script falls to a plain Chinese column. One script never stands in for the
// other.
int LanguageManager::IndexOf(SystemLanguage language) const {
  for (std::size_t i = 0; i < languagesSupported.size(); ++i)
    if (languagesSupported[i].language == language) return static_cast<int>(i);
  // A system that only says "Chinese" reads a table that names the script.
  if (language == SystemLanguage::Chinese) return IndexOf(SystemLanguage::ChineseSimplified);
  // The recursive call above comes through here too. It finds no Chinese column, since the exact
  // search has already failed, and so ends at -1.
  if (language == SystemLanguage::ChineseSimplified || language == SystemLanguage::ChineseTraditional) {
    for (std::size_t i = 0; i < languagesSupported.size(); ++i)
      if (languagesSupported[i].language == SystemLanguage::Chinese) return static_cast<int>(i);
  }
  return -1;
}

void LanguageManager::ChooseStartLanguage() {
  languageID = 0;
  if (!preferenceKey.empty()) {
    const std::string stored = world().prefs().GetString(preferenceKey);
    if (!stored.empty()) {
      const std::optional<SystemLanguage> language = LanguageFromLocale(stored);
      if (const int index = language ? IndexOf(*language) : -1; index >= 0) {
        languageID = index;
        // A stored choice found in the table ends the search; one that is not falls through to the
        // system locale.
        return;
      }
      engine::Log::Warning("LanguageManager: the stored language \"" + stored +
                           "\" is not in the table; the system's is used");
    }
  }
  if (const std::optional<SystemLanguage> system = LanguageFromLocale(world().app().systemLocale())) {
    if (const int index = IndexOf(*system); index >= 0) languageID = index;
  }
}

std::string LanguageManager::GetText(int _id) {
  if (Instance == nullptr) {
    engine::Log::Warning("LanguageManager: no manager for text " + std::to_string(_id));
    return {};
  }
  const auto& languages = Instance->languagesSupported;
  const auto index = static_cast<std::size_t>(Instance->languageID);
  // languageID stays 0 when the table names no language, so this check also catches the empty
  // list.
  if (index >= languages.size()) {
    engine::Log::Warning("LanguageManager: no language for text " + std::to_string(_id));
    return {};
  }
  const auto& texts = languages[index].texts;
  if (_id < 0 || static_cast<std::size_t>(_id) >= texts.size()) {
    engine::Log::Warning("LanguageManager: " + std::string(SystemLanguageName(languages[index].language)) +
                         " has no text " + std::to_string(_id));
    return {};
  }
  return texts[static_cast<std::size_t>(_id)];
}

std::string LanguageManager::GetText(std::string_view key) {
  return GetText(key, CurrentLanguage());
}

std::string LanguageManager::GetText(std::string_view key, SystemLanguage language) {
  if (Instance == nullptr) {
    engine::Log::Warning("LanguageManager: no manager for text \"" + std::string(key) + "\"");
    return std::string(key);
  }
  const LanguageManager& self = *Instance;
  const auto row = self.keyIds_.find(std::string(key));
  if (row == self.keyIds_.end() || self.languagesSupported.empty()) {
    engine::Log::Warning("LanguageManager: the table has no text \"" + std::string(key) + "\"");
    return std::string(key);
  }
  const int index = self.IndexOf(language);
  // The asked language comes first, then column 0. An index of -1 skips the first turn, and an id
  // of -1, from a row too short for the column, moves on to the next. With ids {3, -1} the second
  // language therefore reads text 3 of the first. An empty cell still counts as a text and is
  // returned empty.
  for (int column : {index, 0}) {
    if (column < 0) continue;
    const int id = row->second[static_cast<std::size_t>(column)];
    const auto& texts = self.languagesSupported[static_cast<std::size_t>(column)].texts;
    if (id >= 0 && static_cast<std::size_t>(id) < texts.size()) return texts[static_cast<std::size_t>(id)];
  }
  return std::string(key);
}

std::string LanguageManager::Format(std::string_view key, const std::vector<std::string>& arguments) {
  return FormatText(GetText(key), arguments);
}

bool LanguageManager::HasText(std::string_view key) {
  return Instance != nullptr && !Instance->languagesSupported.empty() && Instance->keyIds_.contains(std::string(key));
}

SystemLanguage LanguageManager::CurrentLanguage() {
  if (Instance == nullptr) return SystemLanguage::Unknown;
  const auto index = static_cast<std::size_t>(Instance->languageID);
  const auto& languages = Instance->languagesSupported;
  return index < languages.size() ? languages[index].language : SystemLanguage::Unknown;
}

std::vector<SystemLanguage> LanguageManager::Languages() {
  std::vector<SystemLanguage> languages;
  if (Instance == nullptr) return languages;
  for (const LanguageSupported& language : Instance->languagesSupported) languages.push_back(language.language);
  return languages;
}

bool LanguageManager::SetLanguage(SystemLanguage language) {
  if (Instance == nullptr) return false;
  LanguageManager& self = *Instance;
  const int index = self.IndexOf(language);
  // IndexOf may answer with a related Chinese column. The exact comparison refuses that, so asking
  // for ChineseTraditional changes nothing on a table that only has Chinese.
  if (index < 0 || self.languagesSupported[static_cast<std::size_t>(index)].language != language) return false;
  self.languageID = index;
  const std::string_view code = LanguageCode(language);
  // A header number outside the list has no code: that language comes into use, but the stored
  // preference stays as it was.
  if (!self.preferenceKey.empty() && !code.empty()) self.world().prefs().SetString(self.preferenceKey, std::string(code));
  OnLanguageChanged.Invoke();
  return true;
}

bool LanguageManager::SetNextLanguage() {
  if (Instance == nullptr || Instance->languagesSupported.empty()) return false;
  const auto& languages = Instance->languagesSupported;
  // With three languages and languageID 2, (2 + 1) % 3 gives 0. The empty list is refused above,
  // so the divisor is not zero.
  const auto next = static_cast<std::size_t>(Instance->languageID + 1) % languages.size();
  return SetLanguage(languages[next].language);
}

// Makes one pass from left to right and does not scan inserted arguments again, so an argument
// holding "{1}" stays as it is. With the single argument "5", the pattern "{0}/{1} {x}" gives
// "5/{1} {x}".
std::string FormatText(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i + 1);
      std::size_t index = 0;
      if (close != std::string_view::npos && close > i + 1) {
        const char* first = pattern.data() + i + 1;
        const char* last = pattern.data() + close;
        auto [end, ec] = std::from_chars(first, last, index);
        // The number must fill the braces, so "{0a}" stays as written. So does "{-1}", because
        // from_chars takes no minus sign for an unsigned type.
        if (ec == std::errc() && end == last && index < arguments.size()) {
          text += arguments[index];
          i = close + 1;
          continue;
        }
      }
    }
    text += pattern[i++];
  }
  return text;
}

}  // namespace ZIDIV
