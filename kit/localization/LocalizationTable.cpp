#include "kit/localization/LocalizationTable.h"

#include <optional>
#include <string>

namespace ZIDIV {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// n separators give n + 1 pieces, empty ones kept.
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

std::vector<std::string> ColumnTexts(const std::vector<std::vector<std::string_view>>& rows, std::size_t column) {
  std::vector<std::string> texts;
  for (const auto& cells : rows)
    if (column < cells.size()) texts.emplace_back(cells[column]);
  return texts;
}

}  // namespace

std::vector<LanguageSupported> LocalizationTable::Parse(std::string_view text, char rowSeparator,
                                                        char columnSeparator) {
  // The mark tells how the file is encoded; it is no part of the first cell.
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

}  // namespace ZIDIV
