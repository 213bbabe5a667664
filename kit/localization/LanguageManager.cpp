#include "kit/localization/LanguageManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ZIDIV {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// As the table's format wants it: n separators give n + 1 pieces, empty ones kept.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// A row contributes to a column only when it reaches that column.
std::vector<std::string> ColumnTexts(const std::vector<std::vector<std::string_view>>& rows, std::size_t column) {
  std::vector<std::string> texts;
  for (const auto& cells : rows)
    if (column < cells.size()) texts.emplace_back(cells[column]);
  return texts;
}

}  // namespace

void LanguageManager::Awake() {
  Instance = this;
  languagesSupported.clear();
  CheckAvailableLocalizations();
  world().DontDestroyOnLoad(&gameObject());
}

void LanguageManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LanguageManager::CheckAvailableLocalizations() {
  languagesSupported = ParseTable(localizationText, rowSeparator, columnSeparator);
  if (languagesSupported.empty())
    engine::Log::Warning("LanguageManager: the localisation table's header names no language");
}

std::vector<LanguageSupported> LanguageManager::ParseTable(std::string_view text, char rowSeparator,
                                                           char columnSeparator) {
  // The mark says how the file is encoded; it is no part of the first cell.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::vector<std::string_view>> rows;
  for (std::string_view row : Split(text, rowSeparator)) rows.push_back(Split(row, columnSeparator));

  std::vector<LanguageSupported> languages;
  const std::vector<std::string_view>& header = rows.front();
  for (std::size_t column = 0; column < header.size(); ++column) {
    if (std::optional<SystemLanguage> language = ParseSystemLanguage(header[column]))
      languages.push_back(LanguageSupported{*language, ColumnTexts(rows, column)});
  }
  return languages;
}

std::string LanguageManager::GetText(int _id) {
  if (Instance == nullptr) {
    engine::Log::Warning("LanguageManager: no manager for text " + std::to_string(_id));
    return {};
  }
  const auto& languages = Instance->languagesSupported;
  const auto index = static_cast<std::size_t>(Instance->languageID);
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

}  // namespace ZIDIV
