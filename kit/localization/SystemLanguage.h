#pragma once
#include <optional>
#include <string_view>

namespace ZIDIV {

/// The engine's list of languages, with its numbers. A header cell may also
/// give a number outside the list; it is kept as it stands.
enum class SystemLanguage : int {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
  Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
  Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
  Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
  Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
  Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

/// The language a header cell names: exactly a name of the list (letter case
/// matters) or a whole number, white space around it ignored.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view cell);
/// The list's name of a language ("Unknown" for a number outside the list).
std::string_view SystemLanguageName(SystemLanguage language);

/// The language a locale names, as systems and browsers write them: "fr",
/// "fr_FR.UTF-8", "de-AT", "pt_BR@x", "zh-Hant-TW"; letter case does not
/// matter. Nothing for "C", "POSIX", an empty text or an unknown language.
std::optional<SystemLanguage> LanguageFromLocale(std::string_view locale);
/// The language's two-letter code ("fr"; "zh-Hans" and "zh-Hant" for the two
/// Chinese scripts), which LanguageFromLocale reads back; empty for Unknown
/// and for numbers outside the list.
std::string_view LanguageCode(SystemLanguage language);

}  // namespace ZIDIV
