#pragma once
#include <string_view>
#include <vector>

#include "kit/localization/LanguageSupported.h"

namespace ZIDIV {

// The localisation table's format, apart from any scene. Rows split at every
// row separator and cells at every column separator; nothing is quoted,
// escaped or trimmed. A header cell naming a language (SystemLanguage) makes
// its column a language; each row that reaches the column adds its cell as
// the next text of that language, so texts[0] is the header cell and a short
// row shifts the later ids of the languages it misses.
class LocalizationTable {
 public:
  static std::vector<LanguageSupported> Parse(std::string_view text, char rowSeparator = '\n',
                                              char columnSeparator = ',');
};

}  // namespace ZIDIV
