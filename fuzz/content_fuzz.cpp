// The game's content reader on arbitrary text: a file is either read, with
// short warnings naming each field nothing reads, or refused with a
// ContentError whose message names the file, is short, and is in the game's
// words; nothing else may come out of it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/content/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const GameConfig config = GameConfig::Parse(text, "game.json");
    if (config.levels.empty() || config.zombieTypes.empty()) std::abort();
    // A field nobody reads is named with its place, briefly, and never stops the file.
    for (const std::string& warning : config.warnings)
      if (warning.rfind("game.json:", 0) != 0 || warning.size() > 600 ||
          warning.find("unknown field, ignored") == std::string::npos)
        std::abort();
  } catch (const ContentError& e) {
    const std::string message = e.what();
    if (message.rfind("game.json", 0) != 0) std::abort();
    if (message.size() > 600) std::abort();
    // The parser's own words may show only where the file itself holds them, quoted.
    const bool parserWords = message.find("json.exception") != std::string::npos;
    if (parserWords && text.find("json.exception") == std::string::npos) std::abort();
  }
  return 0;
}
