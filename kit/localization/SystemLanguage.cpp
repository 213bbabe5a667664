#include "kit/localization/SystemLanguage.h"

#include <array>
#include <charconv>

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
