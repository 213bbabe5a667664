/*
 * Sorts a command line into the window's own flags and everything else, and works out how many
 * frames a run lasts. Parse walks the arguments once, consuming a flag's value with it, and checks
 * numbers through ParseInt. Results are built in locals and handed over only at the end, so a
 * failed parse leaves the caller's options and rest list as they were.
 */
#include "platform/app/backend/WindowedOptions.h"

#include <charconv>

namespace engine {
namespace {

// The number must fill the whole text: "12px" stops short of the end and fails, as do an empty
// string and a leading space or plus sign. `out` is written only on success.
bool ParseInt(const std::string& text, int min, int max, int* out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  *out = value;
  return true;
}

}  // namespace

bool WindowedOptions::Parse(const std::vector<std::string>& args, WindowedOptions* options,
                            std::vector<std::string>* rest, std::string* error) {
  WindowedOptions parsed;
  std::vector<std::string> others;
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--stats") {
      parsed.stats = true;
    } else if (arg == "--fullscreen") {
      parsed.fullscreen = true;
    } else if (arg == "--screenshot") {
      if (!hasValue || args[i + 1].empty()) return fail("--screenshot needs a file name");
      parsed.screenshot = args[++i];
    } else if (arg == "--frames") {
      if (!hasValue) return fail("--frames needs a number of frames");
      if (!ParseInt(args[++i], 1, 100000000, &parsed.frames)) {
        return fail("--frames takes a whole number of at least 1, not '" + args[i] + "'");
      }
    } else if (arg == "--size") {
      if (!hasValue) return fail("--size needs WIDTHxHEIGHT");
      const std::string& size = args[++i];
      const auto x = size.find('x');
      // "800x600" splits at index 3 into "800" and "600". A second 'x' stays in the height text,
      // which ParseInt then refuses.
      if (x == std::string::npos || !ParseInt(size.substr(0, x), 1, 16384, &parsed.width) ||
          !ParseInt(size.substr(x + 1), 1, 16384, &parsed.height)) {
        return fail("--size takes WIDTHxHEIGHT in pixels, not '" + size + "'");
      }
    } else if (arg == "--safe-area") {
      if (!hasValue) return fail("--safe-area needs LEFT,TOP,RIGHT,BOTTOM");
      const std::string& value = args[++i];
      int parts[4] = {};
      std::size_t from = 0;
      for (int k = 0; k < 4; ++k) {
        // The fourth part runs to the end of the text instead of to a comma, so a fifth number
        // fails: "1,2,3,4,5" leaves "4,5" for the last inset.
        const std::size_t comma = k < 3 ? value.find(',', from) : value.size();
        if (comma == std::string::npos || !ParseInt(value.substr(from, comma - from), 0, 16384, &parts[k])) {
          return fail("--safe-area takes four insets in pixels, LEFT,TOP,RIGHT,BOTTOM, not '" + value + "'");
        }
        from = comma + 1;
      }
      parsed.safeAreaInsets = Insets{parts[0], parts[1], parts[2], parts[3]};
    } else {
      others.push_back(arg);
    }
  }
  *options = std::move(parsed);
  if (rest) *rest = std::move(others);
  return true;
}

int WindowedOptions::framesToRender() const {
  if (frames > 0) return frames;
  return screenshot.empty() ? 0 : 30;
}

}  // namespace engine
