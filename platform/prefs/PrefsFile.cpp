/*
 * Turns preference bytes into typed values and back. Parse() gets a JSON document from
 * ParseDocument(), which blanks numbers too large to hold and starts over, then has ReadSection()
 * convert one section per type. A value that does not fit is listed in dropped and the rest is
 * kept; bytes that are not JSON, or whose top level is not an object, give a problem text and no
 * usable result. Serialize() writes the same sections by hand into the caller's buffer, going over
 * the map once per type.
 */
#include "platform/prefs/PrefsFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace engine {
namespace {

using nlohmann::json;
using Value = PrefsFile::Value;

// Serialize() writes these names and Parse() looks them up; with a name changed, that section of
// an existing file would be dropped as unknown.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// JSON has no NaN or infinities; these stand in for them.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// A quoted piece of the file for a message, never a whole long value.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string shown(text.substr(0, kMost));
  // Control characters become spaces, so a message stays on one line.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "\"" + shown + (text.size() > kMost ? "...\"" : "\"");
}

std::string Place(std::string_view bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n') ++line, column = 1;
    else ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string PathText(const std::vector<std::string>& path) {
  std::string text;
  for (const std::string& key : path) {
    if (key.empty()) continue;
    if (!text.empty()) text += " > ";
    text += Quoted(key);
  }
  return text;
}

// Builds the document as the library's own parser does, and remembers
// which member it was in and where it stopped when it stops.
class TrackingParser : public nlohmann::detail::json_sax_dom_parser<json> {
  using Base = nlohmann::detail::json_sax_dom_parser<json>;

 public:
  // false turns off the base's exceptions; a failure comes out through parse_error() below.
  explicit TrackingParser(json& root) : Base(root, false) {}

  bool start_object(std::size_t size) {
    // path has one entry per open object or array, the last holding the current key, so at a value
    // in a section it is {section, key}.
    path.emplace_back();
    return Base::start_object(size);
  }
  bool end_object() {
    if (!path.empty()) path.pop_back();
    return Base::end_object();
  }
  bool start_array(std::size_t size) {
    path.emplace_back();
    return Base::start_array(size);
  }
  bool end_array() {
    if (!path.empty()) path.pop_back();
    return Base::end_array();
  }
  bool key(std::string& name) {
    if (!path.empty()) path.back() = name;
    return Base::key(name);
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    // Keeps what ParseDocument() needs to judge the failure; returning false ends the parse.
    failedAt = position;
    lastToken = token;
    errorId = error.id;
    return false;
  }

  std::vector<std::string> path;
  std::size_t failedAt = 0;
  std::string lastToken;
  int errorId = 0;
};

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (text == kInfinity) return std::numeric_limits<float>::infinity();
    if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  // Checked as a double, because casting a value beyond float's range is undefined: 1e39 is
  // refused here. Whole numbers pass, so 3 reads as 3.0.
  if (std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<int> IntFromJson(const json& value) {
  // Unsigned goes first since the library also calls those numbers integers, and one above the
  // int64 range would turn negative in the branch below. 3000000000 is refused here, -5 goes on to
  // the next branch, and 1.0 fits neither.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
  }
  return std::nullopt;
}

std::optional<std::string> StringFromJson(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::string Shown(const json& value) {
  return Quoted(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

template <class Convert>
void ReadSection(const json& document, const char* name, Convert convert, const char* expected,
                 const std::set<std::string>& overflowed, PrefsFile::Parsed& out) {
  const auto found = document.find(name);
  if (found == document.end()) return;
  if (!found->is_object()) {
    out.dropped.push_back(Quoted(name) + " is not an object; left out whole");
    return;
  }
  for (const auto& [key, value] : found->items()) {
    const std::string where = Quoted(name) + " > " + Quoted(key);
    if (overflowed.contains(std::string(name) + '\n' + key)) continue;  // said where it was parsed
    auto read = convert(value);
    if (!read) {
      out.dropped.push_back(where + " holds " + Shown(value) + ", not " + expected);
      continue;
    }
    // emplace keeps the value already there: with "a" as 1 in ints and 2.5 in floats, the int
    // stays and the float is reported.
    if (!out.values.emplace(key, Value(std::move(*read))).second)
      out.dropped.push_back(where + ": the key is already in an earlier section");
  }
}

// The document, with every number too large for any type (which the
// library refuses outright) read as a null in its place, so it costs that
// value only. Empty with `problem` set when the bytes are not JSON.
std::optional<json> ParseDocument(std::string_view bytes, PrefsFile::Parsed& out, std::set<std::string>& overflowed) {
  std::string text(bytes);
  constexpr int kMostRepairs = 64;
  // Each repair parses the text again from the start, so their number is capped; after 64 the next
  // such number fails the whole document.
  for (int repairs = 0;; ++repairs) {
    json document;
    TrackingParser parser(document);
    if (json::sax_parse(text, &parser)) return document;
    const std::size_t end = parser.failedAt;
    const std::string& token = parser.lastToken;
    // 406 is the library's id for a number out of range. The token has to lie right before the
    // failure point, so that the right bytes are replaced, and be at least 4 long to hold null:
    // 1e999 becomes null and one space.
    const bool overflow = parser.errorId == 406 && token.size() >= 4 && end >= token.size() &&
                          text.compare(end - token.size(), token.size(), token) == 0;
    if (overflow && repairs < kMostRepairs) {
      out.dropped.push_back(Place(bytes, end - token.size()) + ", " + PathText(parser.path) + ": the number " +
                            Quoted(token) + " is out of range");
      // Two entries are a section and its key, the pair ReadSection() looks up to avoid reporting
      // the null again.
      if (parser.path.size() == 2) overflowed.insert(parser.path[0] + '\n' + parser.path[1]);
      // The same length, so later places still match the file.
      text.replace(end - token.size(), token.size(), "null" + std::string(token.size() - 4, ' '));
      continue;
    }
    const std::string inside = PathText(parser.path);
    out.problem = Place(bytes, end) + (inside.empty() ? "" : " (in " + inside + ")") + ": " +
                  (end >= bytes.size() ? "the text ends before the JSON does"
                                       : "not valid JSON at " + Quoted(token));
    return std::nullopt;
  }
}

void AppendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, int value) {
  char buffer[16];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendFloat(std::string& out, float value) {
  if (std::isnan(value)) return AppendEscaped(out, kNaN);
  if (std::isinf(value)) return AppendEscaped(out, value > 0 ? kInfinity : kMinusInfinity);
  // float -> double is exact and 17 significant digits read back to the
  // same double, so the float comes back bit for bit.
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  const std::string_view text(buffer, static_cast<std::size_t>(length));
  out += text;
  // Marks whole values as floats: 3 is written 3.0. It matters for negative zero, since a bare -0
  // reads back as the integer 0 and loses its sign.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <class T, class Write>
void AppendSection(std::string& out, const PrefsFile::Values& values, const char* name, Write write) {
  out += "  ";
  AppendEscaped(out, name);
  out += ": {";
  bool first = true;
  for (const auto& [key, value] : values) {
    const T* typed = std::get_if<T>(&value);
    if (!typed) continue;
    // The comma goes before each entry but the first, as JSON allows none after the last; first
    // still true at the end means an empty section, closed as {}.
    out += first ? "\n    " : ",\n    ";
    first = false;
    AppendEscaped(out, key);
    out += ": ";
    write(out, *typed);
  }
  out += first ? "}" : "\n  }";
}

}  // namespace

PrefsFile::Parsed PrefsFile::Parse(std::string_view bytes) {
  Parsed out;
  std::set<std::string> overflowed;
  std::optional<json> parsed;
  try {
    parsed = ParseDocument(bytes, out, overflowed);
  } catch (const std::exception& e) {
    // The library's own refusals come back through the parser above; this
    // is for anything else it may throw (memory).
    out.problem = std::string("it could not be read: ") + e.what();
    return out;
  }
  if (!parsed) return out;
  const json& document = *parsed;
  if (!document.is_object()) {
    out.problem = "the top level is not an object";
    out.dropped.clear();
    return out;
  }
  // From here on a fault costs a single member or value, not the file.
  out.usable = true;
  for (const auto& [name, value] : document.items()) {
    if (name != "format" && name != kInts && name != kFloats && name != kStrings)
      out.dropped.push_back("the unknown member " + Quoted(name) + " is left out");
  }
  // A missing format is accepted silently, and a bad one is reported while the sections are still
  // read.
  if (const auto format = document.find("format"); format != document.end()) {
    const std::optional<int> number = IntFromJson(*format);
    if (!number || *number < 1) out.dropped.push_back("\"format\" holds " + Shown(*format) + ", not a format number");
    else if (*number > kFormat) out.newerFormat = *number;
  }
  // The order settles which section wins a key that appears in several.
  ReadSection(document, kInts, IntFromJson, "a whole number from -2147483648 to 2147483647", overflowed, out);
  ReadSection(document, kFloats, FloatFromJson, "a float", overflowed, out);
  ReadSection(document, kStrings, StringFromJson, "a string", overflowed, out);
  return out;
}

void PrefsFile::Serialize(const Values& values, std::string& out) {
  // clear() keeps the buffer's capacity, so a caller that reuses it need not allocate again.
  out.clear();
  out += "{\n";
  AppendSection<float>(out, values, kFloats, [](std::string& o, float v) { AppendFloat(o, v); });
  out += ",\n  \"format\": ";
  AppendNumber(out, kFormat);
  out += ",\n";
  AppendSection<int>(out, values, kInts, [](std::string& o, int v) { AppendNumber(o, v); });
  out += ",\n";
  AppendSection<std::string>(out, values, kStrings, [](std::string& o, const std::string& v) { AppendEscaped(o, v); });
  out += "\n}\n";
}

}  // namespace engine
