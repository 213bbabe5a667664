/*
 * Describes a run well enough to play it again, and reads that description back. When recording,
 * HeaderFor gathers the options, a hash of the content and the bytes of the saved files, and
 * HeaderLine makes one line of JSON of them. When replaying, Load checks the header and the
 * frames, ApplyTo puts the recorded settings over the command line's, and WriteData lays the saved
 * files out in a folder. Saved bytes are Base64 only in the file; a Header in memory holds them
 * raw.
 */
#include "app/runner/InputRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/content/ContentError.h"
#include "platform/app/Application.h"
#include "platform/core/JsonText.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Load compares the header with this text, so changing it makes existing recordings unreadable.
constexpr const char* kMark = "zombie-arena recording";
// A character's place here is its six-bit value; the encoder and the decoder both rely on the
// order.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Saved files may hold any bytes; JSON texts may not.
std::string Base64(const std::string& bytes) {
  std::string out;
  // The exact final size: each started group of three bytes becomes four characters, so 4 bytes
  // give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form a 24-bit number that is cut into four six-bit values: "Man" is 0x4D616E,
    // giving 19, 22, 5, 46, or "TWFu". The casts keep bytes above 127 from turning negative and
    // filling the upper bits.
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    // A short last group is padded: "M" alone becomes "TQ==".
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Returns false for text that Base64 above could not have laid out: a length that is no multiple
// of four, a foreign character, or padding out of place. `out` may then hold part of the bytes.
// Empty text gives empty bytes and true.
bool FromBase64(const std::string& text, std::string& out) {
  if (text.size() % 4 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      const char* at = c == '=' ? nullptr : std::char_traits<char>::find(kAlphabet, 64, c);
      // Padding counts only in the last two places of the last group, and after it nothing but
      // padding may follow, so "TQ=Q" is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) ++pad;
      else if (!at || pad) return false;
      n = (n << 6) | (at ? static_cast<std::uint32_t>(at - kAlphabet) : 0);
    }
    // Each pad takes one byte off the group: "TQ==" has two and yields just 0x4D.
    out += static_cast<char>((n >> 16) & 255);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return true;
}

// A data path from a header must stay inside the folder it is written to.
bool SafeRelative(const std::string& name) {
  // The root name is tested separately because a Windows path such as "C:x" has one without being
  // absolute, and joining it to a folder would leave that folder.
  const fs::path p(name);
  if (name.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Every part is looked at, so "a/../b" is refused although it would end up inside. HeaderFor
  // skips such names; Load rejects the whole recording.
  for (const fs::path& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

// Recording and replaying both find the content folder through this, so their hashes are taken by
// the same rule.
fs::path ContentFolderOf(const RunnerOptions& o) {
  return o.contentDir.empty() ? engine::Application::DefaultContentPath() : fs::path(o.contentDir);
}

}  // namespace

// The result is for comparing and for showing: 16 hex digits and the file count. An empty folder,
// or one that cannot be opened, gives the starting hash with "(0 files)" and no exception.
std::string InputRecording::ContentHash(const fs::path& contentFolder) {
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.emplace_back(fs::relative(it->path(), contentFolder, ec).generic_string(), it->path());
  }
  // The folder's order is the file system's: by name, it is the same everywhere.
  std::sort(files.begin(), files.end());
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  auto mix = [&hash](const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  };
  char buffer[1 << 14];
  for (const auto& [name, path] : files) {
    mix(name.c_str(), name.size() + 1);  // with its end, so a name cannot run into the bytes
    // The last read comes up short and fails, but gcount still tells what arrived, so the tail is
    // mixed in too: 20000 bytes go in as 16384 and then 3616.
    std::ifstream in(path, std::ios::binary);
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) mix(buffer, static_cast<std::size_t>(in.gcount()));
    // The size closes each file's bytes, so moving bytes between a file's end and the next name
    // changes the input to the hash.
    const std::uint64_t size = static_cast<std::uint64_t>(fs::file_size(path, ec));
    mix(reinterpret_cast<const char*>(&size), sizeof size);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(hex) + " (" + std::to_string(files.size()) + " files)";
}

InputRecording::Header InputRecording::HeaderFor(const RunnerOptions& o, const fs::path& folder) {
  Header h;
  h.content = ContentHash(ContentFolderOf(o));
  h.scene = o.scene;
  h.seed = o.seed;
  h.frameTime = o.frameTime;
  h.version = ZA_VERSION;
  h.levels = o.levels;
  h.maxLevelSeconds = o.maxLevelSeconds;
  h.flow = o.flow;
  h.language = o.systemLocale;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Regular files, through a link too (as the game reads them): a pipe or a device would block the read.
    if (!it->is_regular_file(ec)) continue;
    const std::string name = fs::relative(it->path(), folder, ec).generic_string();
    if (ec || !SafeRelative(name)) continue;
    // A file over the limit is kept by name only, so that ApplyTo can warn that the replay starts
    // without it.
    if (it->file_size(ec) > kLargestDataFile) {
      h.dataLeftOut.push_back(name);
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The test is on `in`, not on `bytes`: an empty file inserts nothing and marks `bytes` as
    // failed, yet it must be kept as an empty entry.
    if (in) h.data[name] = std::move(bytes).str();
  }
  return h;
}

std::string InputRecording::HeaderLine(const Header& h) {
  json data = json::object();
  for (const auto& [name, bytes] : h.data) data[name] = Base64(bytes);
  const json line = {{"recording", kMark},       {"format", kFormat},
                     {"scene", h.scene},         {"seed", h.seed},
                     {"frameTime", h.frameTime}, {"version", h.version},
                     {"levels", h.levels},       {"maxLevelSeconds", h.maxLevelSeconds},
                     {"flow", h.flow},           {"language", h.language},
                     {"content", h.content},     {"data", data},
                     {"dataLeftOut", h.dataLeftOut}};
  // No indentation and escaped line breaks keep the header on one line, which Load reads with a
  // single getline. The replace handler puts a substitute for bytes that are not UTF-8, where the
  // default would throw.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

InputRecording InputRecording::Load(const fs::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (!fs::exists(file, ec)) throw ContentError(name + ": not found");
  if (!fs::is_regular_file(file, ec)) throw ContentError(name + ": not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(name + ": cannot be read");

  // Builds the error without throwing it; the callers write `throw fail(...)`.
  auto fail = [&name](std::size_t line, const std::string& why) -> ContentError {
    return ContentError(name + ":" + std::to_string(line) + ": " + why + "; it cannot be replayed");
  };
  InputRecording r;
  std::string text;
  if (!std::getline(in, text)) throw fail(1, "empty, not a recording");
  json head;
  // The object test must come before value(), which throws on any other kind of JSON.
  if (engine::JsonText::Parse(text, head, false) || !head.is_object() || head.value("recording", "") != kMark)
    throw fail(1, "no recording header (an input-only recording from before headers, or another file)");
  try {
    // The format is checked before the other fields, so a recording of another format is reported
    // as that and not as one with missing fields.
    const int format = head.at("format").get<int>();
    if (format != kFormat)
      throw fail(1, "a recording of format " + std::to_string(format) + ", this game plays format " + std::to_string(kFormat));
    Header& h = r.header;
    h.scene = head.at("scene").get<std::string>();
    h.seed = head.at("seed").get<std::uint32_t>();
    // Read as a double and checked below before it is narrowed to the float the game uses.
    const double frameTime = head.at("frameTime").get<double>();
    h.version = head.at("version").get<std::string>();
    h.levels = head.at("levels").get<int>();
    const double maxLevelSeconds = head.at("maxLevelSeconds").get<double>();
    h.flow = head.at("flow").get<bool>();
    h.language = head.at("language").get<std::string>();
    h.content = head.value("content", "");  // absent in recordings made before it was kept
    if (!(frameTime > 0 && frameTime <= 0.25)) throw fail(1, "the frame time must lie between 0 and 0.25 s");
    if (h.levels < 1 || !(maxLevelSeconds > 0 && maxLevelSeconds <= 1e7)) throw fail(1, "levels and maxLevelSeconds must be above 0");
    h.frameTime = static_cast<float>(frameTime);
    h.maxLevelSeconds = static_cast<float>(maxLevelSeconds);
    for (const auto& [path, bytes] : head.at("data").items()) {
      if (!SafeRelative(path)) throw fail(1, "a saved file's name leads outside the data folder");
      if (!FromBase64(bytes.get<std::string>(), h.data[path])) throw fail(1, "a saved file's bytes are damaged");
    }
    h.dataLeftOut = head.at("dataLeftOut").get<std::vector<std::string>>();
  } catch (const json::exception&) {
    throw fail(1, "the header lacks a field or holds one of the wrong type");
  }
  std::size_t number = 1;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty()) continue;
    json frame;
    if (engine::JsonText::Parse(text, frame)) throw fail(number, "not an input frame (not JSON)");
    try {
      r.frames.push_back(engine::InputFrameFromJson(frame));
    } catch (const std::exception& e) {
      throw fail(number, std::string("not an input frame (") + e.what() + ")");
    }
  }
  // getline stops the same way at the end of the file and at a read error; only bad() tells them
  // apart, and a recording cut short by an error must not pass as complete.
  if (in.bad()) throw ContentError(name + ": cannot be read");
  return r;
}

// Overwrites the options with the recording's and returns one line for each thing the player
// should know. Disagreements are notes, not errors: the replay goes on.
std::vector<std::string> InputRecording::ApplyTo(RunnerOptions& o) const {
  std::vector<std::string> notes;
  // The recorded value is taken in any case; the note comes only if the flag was given and
  // differs. With --seed 7 against a recorded 9, the note names both and o.seed becomes 9. The
  // note must be built before the assignment, since `shown` may refer to the very option being
  // overwritten.
  auto take = [&](const char* flag, auto& value, const auto& recorded, const std::string& shown, const std::string& recordedShown) {
    if (o.Given(flag) && value != recorded)
      notes.push_back(std::string(flag) + " " + shown + " disagrees with the recording, made with " + recordedShown +
                      "; the recording's is used");
    value = recorded;
  };
  // A stream drops trailing zeros, so 0.25 shows as 0.25 where std::to_string would give 0.250000.
  auto number = [](double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  take("--scene", o.scene, header.scene, o.scene, header.scene);
  take("--seed", o.seed, header.seed, std::to_string(o.seed), std::to_string(header.seed));
  take("--frame-time", o.frameTime, header.frameTime, number(o.frameTime), number(header.frameTime));
  take("--levels", o.levels, header.levels, std::to_string(o.levels), std::to_string(header.levels));
  take("--max-level-seconds", o.maxLevelSeconds, header.maxLevelSeconds, number(o.maxLevelSeconds), number(header.maxLevelSeconds));
  take("--language", o.systemLocale, header.language, o.systemLocale, header.language);
  o.flow = header.flow;
  if (o.bot) notes.push_back("--bot is ignored: the recording plays");
  o.bot = false;
  if (o.Given("--data-dir"))
    notes.push_back("--data-dir is not used: the replay plays in a fresh temporary folder with the recording's saved data");
  if (header.version != ZA_VERSION)
    notes.push_back("recorded by version " + header.version + ", this is " + ZA_VERSION + "; the replay may not match");
  if (!header.content.empty()) {
    // The recording holds the content's hash but not the content, so a difference can be reported
    // and not undone.
    const std::string here = ContentHash(ContentFolderOf(o));
    if (here != header.content)
      notes.push_back("recorded on other content (" + header.content + "), this content is " + here +
                      "; the replay may not match");
  }
  for (const std::string& left : header.dataLeftOut)
    notes.push_back("the saved file " + left + " was too large to record; the replay starts without it and may not match");
  return notes;
}

// Expects names that passed SafeRelative, as those from Load and HeaderFor have. Files already in
// the folder under the same names are overwritten.
void InputRecording::WriteData(const fs::path& folder) const {
  for (const auto& [name, bytes] : header.data) {
    const fs::path file = folder / fs::path(name);
    std::error_code ec;
    // A name may hold folders, and opening a file does not create them. An error here needs no
    // check of its own: the file then fails to open and the test below throws.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw ContentError("cannot write the recording's saved data into " + file.string());
  }
}
