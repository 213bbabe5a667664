#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/localization/LanguageSupported.h"
#include "platform/core/Component.h"
#include "platform/events/Callback.h"

namespace ZIDIV {

/// @brief Serves the texts of the localisation table (see LocalizationTable)
/// in the language in use, by id or by key.
///
/// The language in use is chosen when the manager is created: the one stored
/// in the preference store under preferenceKey, else the system's (the
/// application's system locale, see engine::Application::systemLocale), else
/// the table's first language column. SetLanguage changes it for the whole
/// game and remembers it. The manager survives scene loads; a later manager
/// replaces it with its own table.
class LanguageManager : public engine::Component {
 public:
  std::string localizationText;  ///< the table's text, as its text asset holds it
  char rowSeparator = '\n';  ///<  splits the table into rows
  char columnSeparator = ',';  ///<  splits a row into cells
  /// Preference-store key (a string such as "fr") of the player's choice;
  /// empty: the choice is neither read nor stored.
  std::string preferenceKey = "Language";

 private:
  int languageID = 0;

 public:
  std::vector<LanguageSupported> languagesSupported;  ///<  the table's language columns in header order, made when the manager is created

  /// Raised after the language in use changed, on the main thread, inside
  /// SetLanguage. Static like the kit's game events: each subscriber
  /// unsubscribes itself when it goes.
  static inline engine::Callback<> OnLanguageChanged;

  void Awake() override;
  void OnDestroy() override;

  /// The text with this id in the language in use; empty (and a warning)
  /// when there is no manager, no language or no such id.
  static std::string GetText(int _id);
  /// The text of the row with this key in the language in use, or in the
  /// given language. A row the language misses reads in the first language;
  /// an unknown key reads as the key itself, with a warning, so a missing
  /// row shows on screen rather than a blank.
  static std::string GetText(std::string_view key);
  static std::string GetText(std::string_view key, SystemLanguage language);  ///<  the same, in the given language
  /// GetText(key) with "{0}", "{1}", ... replaced by the arguments (a
  /// translation may place them in any order; an index without an argument
  /// stays as written).
  static std::string Format(std::string_view key, const std::vector<std::string>& arguments);
  /// Whether a manager serves a row with this key (asks without a warning).
  static bool HasText(std::string_view key);

  /// The language in use; Unknown when there is no manager or no language.
  static SystemLanguage CurrentLanguage();
  /// The table's languages in column order.
  static std::vector<SystemLanguage> Languages();
  /// Makes `language` the one in use, stores the choice under preferenceKey
  /// and raises OnLanguageChanged. False, and nothing changes, when there is
  /// no manager or the table lacks the language.
  static bool SetLanguage(SystemLanguage language);
  /// SetLanguage with the table's next language, after the last the first:
  /// one button walks every language. False when there is no manager or no
  /// language.
  static bool SetNextLanguage();

 private:
  void CheckAvailableLocalizations();
  void ChooseStartLanguage();
  int IndexOf(SystemLanguage language) const;

  static inline LanguageManager* Instance = nullptr;  ///< cleared when that manager goes
  std::unordered_map<std::string, std::vector<int>> keyIds_;
};

/// `pattern` with "{0}", "{1}", ... replaced by the arguments.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& arguments);

}  // namespace ZIDIV
