// The localisation table's parser on arbitrary text: it must never crash,
// and every language it finds starts with its own header cell.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kit/localization/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const ZIDIV::LanguageSupported& language : ZIDIV::LocalizationTable::Parse(text)) {
    if (language.texts.empty() || !ZIDIV::ParseSystemLanguage(language.texts.front())) std::abort();
    if (language.texts.size() > size + 1) std::abort();
  }
  return 0;
}
