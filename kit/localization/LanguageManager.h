#pragma once
#include <string>
#include <vector>

#include "kit/localization/LanguageSupported.h"
#include "platform/core/Component.h"

namespace ZIDIV {

// Serves the texts of the localisation table (see LocalizationTable) by id,
// in the table's first language column.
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

 private:
  void CheckAvailableLocalizations();

  static inline LanguageManager* Instance = nullptr;  // cleared when that manager goes
};

}  // namespace ZIDIV
