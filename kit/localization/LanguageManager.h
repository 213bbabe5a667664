#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/localization/LanguageSupported.h"
#include "platform/core/Component.h"

namespace ZIDIV {

// Serves the texts of the localisation table by id. The table is plain
// text: rows at every line feed, cells at every comma, nothing quoted or
// trimmed. A header cell naming a language (see SystemLanguage) makes its
// column a language; row k holds text k of each language whose column it
// reaches, so a short row shifts the later ids of the languages it misses.
// The language in use is the first language column.
class LanguageManager : public engine::Component {
 public:
  std::string localizationText;  // the table's text, as its text asset holds it
  char rowSeparator = '\n';
  char columnSeparator = ',';

 private:
  int languageID = 0;

 public:
  std::vector<LanguageSupported> languagesSupported;

  void Awake() override;
  void OnDestroy() override;

  // The text with this id in the language in use; empty (and a warning)
  // when there is no manager, no language or no such id.
  static std::string GetText(int _id);

  // The language columns of a table, for the manager and for tools.
  static std::vector<LanguageSupported> ParseTable(std::string_view text, char rowSeparator = '\n',
                                                   char columnSeparator = ',');

 private:
  void CheckAvailableLocalizations();

  static inline LanguageManager* Instance = nullptr;  // cleared when that manager goes
};

}  // namespace ZIDIV
