/*
 * Turns the command line into a RunnerOptions in one pass from left to right, then checks the
 * options that depend on each other. Values go straight into the caller's struct, so a failed
 * parse can leave it half filled, and a number or path given twice keeps the later one. The first
 * problem ends the parse with its message.
 */
#include "app/runner/RunnerOptions.h"

#include <charconv>
#include <cstdlib>
#include <type_traits>

namespace {

// The whole text must be the number: "12" passes, "12x" and an empty text fail. An integer `out`
// may already hold the 12 of "12x", so callers must not use it after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: `end` still at the start means no number,
    // and `end` short of the terminator means trailing text.
    if (end == text.c_str() || *end != '\0') return false;
    out = static_cast<T>(v);
    return true;
  } else {
    // from_chars takes no leading space or plus sign, no minus for an unsigned type, and reports a
    // number too big for T as an error, so a seed of -1 or 4294967296 is turned down.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

}  // namespace

const char* RunnerOptions::Usage() {
  return "usage: zombie-arena [options]\n"
         "  --headless            run without a window\n"
         "  --bot                 the bot plays (drags the reticle onto the nearest head and fires)\n"
         "  --bot human           a human-like bot plays (reaction time, aim error, a finger's speed)\n"
         "  --levels N            play N levels in a row (default 1)\n"
         "  --level N             start at level N (the saved progress moves there)\n"
         "  --seed N              random seed (default 1)\n"
         "  --frame-time S        seconds per frame when headless (default 1/60)\n"
         "  --max-level-seconds S give a level up after S seconds of game time (default 600)\n"
         "  --data-dir DIR        where saved data lives (default: XDG data home)\n"
         "  --content-dir DIR     the content folder\n"
         "  --trace FILE          write game events as JSON lines\n"
         "  --record FILE         write every frame's input\n"
         "  --replay FILE         play a recording back (same seed and frame time)\n"
         "  --balance             play a range of levels over many seeds; print a table per level\n"
         "  --from N --to M       the range of levels for --balance (default: all)\n"
         "  --seeds N             seeds a level for --balance (default 20)\n"
         "  --jobs N              processes for --balance (default: one a core)\n"
         "  --csv FILE            write the --balance table as CSV\n"
         "  --shop                the human-like bot buys upgrades between levels, cheapest first\n"
         "  --watch-content       reload content/game.json when it changes; restart the level with it\n"
         "  --scene NAME          game (default), kit or demo\n"
         "  --language CODE       the system's language for this run: en, fr, es, de (default: LANG)\n"
         "  --screenshot FILE     with --frames N: render N frames, write a PNG, exit\n"
         "  --frames N            stop after N frames\n"
         "  --stats               print frame-time percentiles at exit\n"
         "  --fullscreen          open full screen\n"
         "  --size WxH            the window's size in pixels (default 540x960)\n"
         "  --safe-area L,T,R,B   pixels a notch or home indicator covers at each edge of the window\n";
}

bool RunnerOptions::Given(const std::string& flag) const {
  for (const std::string& g : given)
    if (g == flag) return true;
  return false;
}

std::optional<std::string> RunnerOptions::Parse(const std::vector<std::string>& args, RunnerOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves `i` onto it, so the loop's own step then
    // passes over it. With nothing left it returns false and leaves `out` alone.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    bool ok = true;
    // Only the option goes in, since its value is consumed further down: "--seed 7" adds "--seed"
    // alone.
    o.given.push_back(a);
    if (a == "--headless") o.headless = true;
    else if (a == "--bot") {
      o.bot = true;
      // The word after --bot is optional, so it is consumed only when it is one of the two known
      // ones. In "--bot --stats" the second option is left for the next turn of the loop.
      if (i + 1 < args.size() && (args[i + 1] == "human" || args[i + 1] == "perfect")) o.humanBot = args[++i] == "human";
    }
    else if (a == "--stats") o.stats = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--levels") ok = value(v) && ParseNumber(v, o.levels) && o.levels > 0;
    else if (a == "--level") ok = value(v) && ParseNumber(v, o.startLevel) && o.startLevel > 0;
    else if (a == "--seed") ok = value(v) && ParseNumber(v, o.seed);
    else if (a == "--frame-time") ok = value(v) && ParseNumber(v, o.frameTime) && o.frameTime > 0.f && o.frameTime <= 0.25f;
    else if (a == "--max-level-seconds") ok = value(v) && ParseNumber(v, o.maxLevelSeconds) && o.maxLevelSeconds > 0.f;
    else if (a == "--frames") ok = value(v) && ParseNumber(v, o.frames) && o.frames > 0;
    else if (a == "--balance") o.balance = true;
    else if (a == "--shop") o.shop = true;
    else if (a == "--watch-content") o.watchContent = true;
    else if (a == "--from") ok = value(v) && ParseNumber(v, o.fromLevel) && o.fromLevel > 0;
    else if (a == "--to") ok = value(v) && ParseNumber(v, o.toLevel) && o.toLevel > 0;
    else if (a == "--seeds") ok = value(v) && ParseNumber(v, o.seeds) && o.seeds > 0;
    else if (a == "--jobs") ok = value(v) && ParseNumber(v, o.jobs) && o.jobs > 0;
    else if (a == "--csv") ok = value(o.csvPath);
    else if (a == "--data-dir") ok = value(o.dataDir);
    else if (a == "--content-dir") ok = value(o.contentDir);
    else if (a == "--trace") ok = value(o.tracePath);
    else if (a == "--record") ok = value(o.recordPath);
    else if (a == "--replay") ok = value(o.replayPath);
    else if (a == "--scene") ok = value(o.scene);
    else if (a == "--language") ok = value(o.systemLocale) && !o.systemLocale.empty();
    else if (a == "--screenshot") ok = value(o.screenshotPath);
    else return "unknown option '" + a + "'";
    // `a` still refers to the option although `i` may have moved to its value, so the message
    // names the option.
    if (!ok) return "bad or missing value for " + a;
  }
  // Checks on pairs wait until the loop is done, so the order of the options makes no difference.
  if (!o.recordPath.empty() && !o.replayPath.empty()) return "--record and --replay cannot be used together";
  // 0 stands for the last level, so --from 5 alone passes while --from 5 --to 3 does not.
  if (o.toLevel > 0 && o.toLevel < o.fromLevel) return "--to must not come before --from";
  // A recording keeps the saved progress as the run found it, and a balance run sets its own levels.
  if (o.startLevel > 0 && (!o.recordPath.empty() || !o.replayPath.empty() || o.balance))
    return "--level cannot be used with --record, --replay or --balance";
  return std::nullopt;
}
