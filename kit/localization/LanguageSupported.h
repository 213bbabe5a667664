#pragma once
#include <string>
#include <vector>

#include "kit/localization/SystemLanguage.h"

namespace ZIDIV {

/// One language column of the table: texts[id] is the text with that id;
/// texts[0] is the header cell itself.
class LanguageSupported {
 public:
  SystemLanguage language = SystemLanguage::Unknown;  ///<  the language its header cell names
  std::vector<std::string> texts;  ///<  the column's cells of the rows that reach it, header first
};

}  // namespace ZIDIV
