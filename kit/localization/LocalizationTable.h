#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/localization/LanguageSupported.h"

namespace ZIDIV {

/// @brief The localisation table's format, apart from any scene.
///
/// Rows split at every row separator and cells at every column separator;
/// nothing is quoted, escaped or trimmed, so a text can hold no comma. A
/// header cell naming a language (SystemLanguage) makes its column a
/// language; each row that reaches the column adds its cell as the next text
/// of that language, so texts[0] is the header cell and a short row shifts
/// the later ids of the languages it misses. The column headed `Key` names
/// the rows for code that asks by key.
class LocalizationTable {
 public:
  /// The language columns in header order. Never fails: a header without a
  /// language name gives an empty list.
  static std::vector<LanguageSupported> Parse(std::string_view text, char rowSeparator = '\n',
                                              char columnSeparator = ',');

  /// For each key of the `Key` column (row 0 aside), the id its row's text
  /// has in each language Parse finds, in Parse's order; -1 for a language the
  /// row does not reach. A key given twice keeps its first row; empty keys
  /// are left out. No `Key` column gives an empty map.
  static std::unordered_map<std::string, std::vector<int>> KeyIds(std::string_view text, char rowSeparator = '\n',
                                                                  char columnSeparator = ',');

  /// What a designer must mend before the table can be shipped, one message
  /// each, with its line number: no language or no `Key` column, a row with
  /// fewer or more cells than the header, an empty key or text, a key given
  /// twice, a carriage return. A final line feed is fine. Empty when sound.
  static std::vector<std::string> Problems(std::string_view text);
};

}  // namespace ZIDIV
