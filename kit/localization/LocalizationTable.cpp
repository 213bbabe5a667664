/*
 * Turns the delimited table text into language columns, a map from keys to ids, and a list of
 * problems for the table's author. Each of these splits the text through SplitRows and picks its
 * columns from row 0. Parse and KeyIds count ids in the same way, one for each row that reaches
 * the column, and must go on agreeing for a key to lead to its own text. The split rows are views
 * into the caller's text; texts, keys and messages are copied out of them.
 */
#include "kit/localization/LocalizationTable.h"

#include <optional>
#include <string>

#include "platform/core/JsonText.h"

namespace ZIDIV {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kKeyHeader = "Key";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

using Rows = std::vector<std::vector<std::string_view>>;

// n separators give n + 1 pieces, empty ones kept.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces point into `text`, which must outlive them. "a,,b" gives "a", "" and "b".
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // Empty text ends here at once with one empty piece, so there is at least one row with one
    // cell. The callers rely on that when they take rows.front().
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

Rows SplitRows(std::string_view text, char rowSeparator, char columnSeparator) {
  // The mark tells how the file is encoded; it is no part of the first cell.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Rows rows;
  for (std::string_view row : Split(text, rowSeparator)) rows.push_back(Split(row, columnSeparator));
  return rows;
}

// Strips ASCII white space, so a Key header at the end of a line still matches with a carriage
// return behind it. Text that is all white space gives an empty view, which Problems reports as a
// missing text.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// A whole number in the header counts as a language as well, because ParseSystemLanguage accepts
// it.
std::vector<std::size_t> LanguageColumns(const std::vector<std::string_view>& header) {
  std::vector<std::size_t> columns;
  for (std::size_t column = 0; column < header.size(); ++column)
    if (ParseSystemLanguage(header[column])) columns.push_back(column);
  return columns;
}

std::optional<std::size_t> KeyColumn(const std::vector<std::string_view>& header) {
  for (std::size_t column = 0; column < header.size(); ++column)
    if (Trimmed(header[column]) == kKeyHeader) return column;
  return std::nullopt;
}

std::vector<std::string> ColumnTexts(const Rows& rows, std::size_t column) {
  std::vector<std::string> texts;
  for (const auto& cells : rows)
    if (column < cells.size()) texts.emplace_back(cells[column]);
  return texts;
}

std::string Line(std::size_t row) { return "line " + std::to_string(row + 1) + ": "; }

}  // namespace

std::vector<LanguageSupported> LocalizationTable::Parse(std::string_view text, char rowSeparator,
                                                        char columnSeparator) {
  const Rows rows = SplitRows(text, rowSeparator, columnSeparator);
  std::vector<LanguageSupported> languages;
  // The dereference holds because LanguageColumns keeps only cells that ParseSystemLanguage
  // accepts.
  for (std::size_t column : LanguageColumns(rows.front()))
    languages.push_back(LanguageSupported{*ParseSystemLanguage(rows.front()[column]), ColumnTexts(rows, column)});
  return languages;
}

std::unordered_map<std::string, std::vector<int>> LocalizationTable::KeyIds(std::string_view text, char rowSeparator,
                                                                            char columnSeparator) {
  const Rows rows = SplitRows(text, rowSeparator, columnSeparator);
  std::unordered_map<std::string, std::vector<int>> ids;
  const std::optional<std::size_t> keyColumn = KeyColumn(rows.front());
  if (!keyColumn) return ids;
  const std::vector<std::size_t> columns = LanguageColumns(rows.front());
  std::vector<int> next(columns.size(), 0);  // the id each language gives its next text
  for (const auto& cells : rows) {
    std::vector<int> rowIds(columns.size(), -1);
    // Counts on the header and on rows without a key too, because ColumnTexts takes their cells as
    // well. With the rows "Key,English,French", "a,x" and "b,y,z", key a gets {1, -1} and key b
    // gets {2, 1}.
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] < cells.size()) rowIds[i] = next[i]++;
    // The header is told apart by its address, so `cells` must stay a reference; a copy would
    // never compare equal.
    if (&cells == &rows.front() || *keyColumn >= cells.size() || cells[*keyColumn].empty()) continue;
    // emplace leaves a key that is already there alone, which keeps its first row. Keys are stored
    // untrimmed, so a lookup must match the cell exactly.
    ids.emplace(std::string(cells[*keyColumn]), std::move(rowIds));
  }
  return ids;
}

std::vector<std::string> LocalizationTable::Problems(std::string_view text) {
  std::vector<std::string> problems;
  Rows rows = SplitRows(text, '\n', ',');
  // One final line feed ends the last row; it makes no row of its own.
  if (rows.size() > 1 && rows.back().size() == 1 && rows.back().front().empty()) rows.pop_back();
  const auto& header = rows.front();
  const std::vector<std::size_t> columns = LanguageColumns(header);
  const std::optional<std::size_t> keyColumn = KeyColumn(header);
  if (columns.empty()) problems.push_back(Line(0) + "the header names no language");
  if (!keyColumn) problems.push_back(Line(0) + "the header has no Key column");
  // Maps each key to the row that had it first, so that a repeat can name that line.
  std::unordered_map<std::string_view, std::size_t> seen;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto& cells = rows[row];
    // Splitting at the line feed alone leaves the carriage return of a CRLF file in the row's last
    // cell, where Parse would keep it as part of the text.
    if (!cells.empty() && cells.back().ends_with('\r'))
      problems.push_back(Line(row) + "ends in a carriage return (save the file with plain line feeds)");
    if (row == 0) continue;
    if (cells.size() != header.size()) {
      problems.push_back(Line(row) + std::to_string(cells.size()) + " cells where the header has " +
                         std::to_string(header.size()) + " (a text can hold no comma)");
      // The checks below index the row by the header's columns, so a row of another width must
      // stop here.
      continue;
    }
    if (keyColumn) {
      const std::string_view key = cells[*keyColumn];
      if (key.empty()) {
        problems.push_back(Line(row) + "no key");
      } else if (auto [it, fresh] = seen.emplace(key, row); !fresh) {
        problems.push_back(Line(row) + "the key \"" + engine::JsonText::Shortened(key) + "\" is already on line " +
                           std::to_string(it->second + 1));
      }
    }
    for (std::size_t column : columns)
      if (Trimmed(cells[column]).empty())
        problems.push_back(Line(row) + "no " + std::string(Trimmed(header[column])) + " text");
  }
  return problems;
}

}  // namespace ZIDIV
