#include "kit/localization/SystemLanguage.h"

#include <array>
#include <charconv>
#include <string>

namespace ZIDIV {
namespace {

constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",           "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",      "Faroese",           "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",     "Icelandic",         "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian",    "Norwegian",         "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view cell) {
  cell = Trimmed(cell);
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (cell == kNames[i]) return static_cast<SystemLanguage>(i);
  std::string_view digits = cell;
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  int number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<SystemLanguage>(number);
}

std::string_view SystemLanguageName(SystemLanguage language) {
  const auto index = static_cast<std::size_t>(static_cast<int>(language));
  return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

}  // namespace ZIDIV

namespace ZIDIV {
namespace {

struct Code {
  std::string_view code;
  SystemLanguage language;
};

// The codes of the list's languages, the ones LanguageCode writes first.
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},   {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},     {"he", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},   {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
    {"zh-hans", SystemLanguage::ChineseSimplified}, {"zh-hant", SystemLanguage::ChineseTraditional},
    {"zh", SystemLanguage::Chinese},
    // Other spellings systems use for the same languages.
    {"iw", SystemLanguage::Hebrew},    {"in", SystemLanguage::Indonesian}, {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian}, {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::optional<SystemLanguage> LanguageFromLocale(std::string_view locale) {
  // Encoding and modifier say nothing of the language: "de_DE.UTF-8@euro".
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string tag = Lower(Trimmed(locale));
  for (char& c : tag)
    if (c == '_') c = '-';
  const std::string language = tag.substr(0, tag.find('-'));
  if (language == "zh") {
    // Script first, then the regions that write the traditional one.
    const std::string rest = tag.size() > 2 ? tag.substr(2) : std::string();
    if (rest.find("-hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
    if (rest.find("-hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    for (std::string_view region : {"-tw", "-hk", "-mo"})
      if (rest.starts_with(region)) return SystemLanguage::ChineseTraditional;
    return rest.empty() ? SystemLanguage::Chinese : SystemLanguage::ChineseSimplified;
  }
  for (const Code& code : kCodes)
    if (code.code == language) return code.language;
  return std::nullopt;
}

std::string_view LanguageCode(SystemLanguage language) {
  for (const Code& code : kCodes) {
    if (code.language != language) continue;
    if (language == SystemLanguage::ChineseSimplified) return "zh-Hans";
    if (language == SystemLanguage::ChineseTraditional) return "zh-Hant";
    return code.code;
  }
  return {};
}

}  // namespace ZIDIV
