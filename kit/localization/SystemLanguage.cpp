/*
 * Translates between language numbers, header cells of the table and locale names. A header cell
 * is trimmed and then matched against kNames or read as a number. A locale is cut down to its
 * language part and looked up in kCodes, with Chinese handled apart because its script or region
 * decides. LanguageCode searches kCodes the other way, so the order of that table settles which
 * code is written.
 */
#include "kit/localization/SystemLanguage.h"

#include <array>
#include <charconv>
#include <utility>
#include <string>

namespace ZIDIV {
namespace {

// A name's position is its enum number: "French" stands at 14, as SystemLanguage::French does.
// Both the parsing and the naming of languages rest on this, so the two lists must change
// together.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",           "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",      "Faroese",           "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",     "Icelandic",         "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian",    "Norwegian",         "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

// White space as the table's authors' tools see it: ASCII's, the next line,
// and every Unicode space, line and paragraph separator (no-break space, em
// space, ideographic space...).
bool WhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point that starts at `at` and its length in bytes; a byte that
// starts no well-formed sequence reads as itself (and is no white space).
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The high bits of the lead byte give the length: 110 means two bytes, 1110 three and 11110
  // four. Zero marks a byte that can't start a sequence.
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text stops here too, which keeps the loop below inside
  // the text.
  if (length == 0 || at + length > text.size()) return {lead, 1};
  // Keeps the lead byte's own bits; each following byte then adds six. E3 80 80 goes from 0x3 to
  // 0xC0 to 0x3000, the ideographic space.
  char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1};
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  return {c, length};
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty()) {
    const auto [c, length] = Decode(text, 0);
    if (!WhiteSpace(c)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // Steps back over at most three continuation bytes to the start of the last code point. For a
    // text ending in E2 80 83, the em space, it stops at E2.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto [c, length] = Decode(text, start);
    // The code point must reach exactly to the end. With "a" and a stray 0x80 behind it, the step
    // back lands on "a", whose one byte falls short, so trimming stops.
    if (start + length != text.size() || !WhiteSpace(c)) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view cell) {
  cell = Trimmed(cell);
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (cell == kNames[i]) return static_cast<SystemLanguage>(i);
  std::string_view digits = cell;
  // from_chars takes no plus sign, so one is dropped first. It stays before a minus, so that "+-5"
  // is refused and not read as -5.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  int number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number must fill the cell and fit an int, so "12px" gives nothing, while "99" and "-3" are
  // kept as numbers outside the list.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<SystemLanguage>(number);
}

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative number becomes a huge index, so the one bound check below covers both ends.
  const auto index = static_cast<std::size_t>(static_cast<int>(language));
  return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

}  // namespace ZIDIV

namespace ZIDIV {
namespace {

// Codes are kept in lower case because they are compared with a tag that Lower has changed.
// Several codes may name the same language.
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

// Changes ASCII letters only, whatever C locale the program runs in.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

// Cuts "pt_BR@x" to "pt_BR", turns that into "pt-br" and looks up "pt". "C" and "POSIX" become "c"
// and "posix", which match no code.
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
    // Comes before the regions, so "zh-Hans-HK" is simplified although "zh-HK" is traditional.
    if (rest.find("-hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    for (std::string_view region : {"-tw", "-hk", "-mo"})
      if (rest.starts_with(region)) return SystemLanguage::ChineseTraditional;
    // Plain "zh" names no script and stays Chinese; any other remainder, as in "zh-CN", reads as
    // simplified.
    return rest.empty() ? SystemLanguage::Chinese : SystemLanguage::ChineseSimplified;
  }
  for (const Code& code : kCodes)
    if (code.code == language) return code.language;
  return std::nullopt;
}

std::string_view LanguageCode(SystemLanguage language) {
  for (const Code& code : kCodes) {
    // The first row of a language wins, so Norwegian gives "no" and not "nb", and Hebrew gives
    // "he" and not "iw". A new spelling must go below the main one.
    if (code.language != language) continue;
    // The table holds the script codes in lower case for matching, so their usual spelling is
    // written out here; LanguageFromLocale lowers it again when it reads the code back.
    if (language == SystemLanguage::ChineseSimplified) return "zh-Hans";
    if (language == SystemLanguage::ChineseTraditional) return "zh-Hant";
    return code.code;
  }
  return {};
}

}  // namespace ZIDIV
