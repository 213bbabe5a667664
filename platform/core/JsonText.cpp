/*
 * Parses JSON, turning the parser's refusals into messages with a line and column, and finds a
 * value's place again by walking the raw text. Find follows a path one step at a time, skipping
 * the values before the wanted one; FindNearest shortens the path until Find succeeds; PlaceOf
 * turns the byte found into a line and column. The small scanners underneath do not validate JSON:
 * they look for where things end, and stop at the end of the text.
 */
#include "platform/core/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view t, std::size_t at) {
  while (at < t.size() && Space(t[at])) ++at;
  return at;
}

// `at` on the opening quote; returns the byte after the closing one.
std::size_t SkipString(std::string_view t, std::size_t at) {
  // The character after a backslash is stepped over, so an escaped quote does not end the string.
  // A string that breaks off gives the size of the text.
  for (++at; at < t.size(); ++at) {
    if (t[at] == '\\') ++at;
    else if (t[at] == '"') return at + 1;
  }
  return t.size();
}

// Skips one value of any depth without recursion; returns the byte after it.
std::size_t SkipValue(std::string_view t, std::size_t at) {
  at = SkipSpace(t, at);
  if (at >= t.size()) return at;
  if (t[at] == '"') return SkipString(t, at);
  if (t[at] != '{' && t[at] != '[') {
    while (at < t.size() && !Space(t[at]) && t[at] != ',' && t[at] != ']' && t[at] != '}') ++at;
    return at;
  }
  // Braces and brackets share one counter, so [{"a":1}] counts 1, 2, 1, 0 and ends after the last
  // bracket. Strings are skipped whole, since a brace inside one must not count.
  int depth = 0;
  while (at < t.size()) {
    const char c = t[at];
    if (c == '"') {
      at = SkipString(t, at);
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return at + 1;
    ++at;
  }
  return at;
}

std::optional<std::string> Key(std::string_view t, std::size_t at, std::size_t end) {
  const std::string_view raw = t.substr(at, end - at);
  if (raw.find('\\') == std::string_view::npos) return std::string(raw.substr(1, raw.size() - 2));
  try {
    return nlohmann::json::parse(raw).get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// Control characters as \xNN: a message is printed, and a NUL would end it.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Without the cast, bytes above 0x7F would be negative where char is signed, and UTF-8 text
    // would come out escaped.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      out += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

}  // namespace

// Each step starts with `at` on the first byte of a value and moves it to the child's. In
// {"a":[7,8]} the path "a", 1 goes from byte 0 to 5 to 8; an empty path gives the root.
std::optional<std::size_t> JsonText::Find(std::string_view t, const std::vector<Step>& path) {
  std::size_t at = SkipSpace(t, 0);
  for (const Step& step : path) {
    if (at >= t.size()) return std::nullopt;
    if (const auto* index = std::get_if<std::size_t>(&step)) {
      if (t[at] != '[') return std::nullopt;
      at = SkipSpace(t, at + 1);
      for (std::size_t i = 0; i < *index; ++i) {
        at = SkipSpace(t, SkipValue(t, at));
        if (at >= t.size() || t[at] != ',') return std::nullopt;
        at = SkipSpace(t, at + 1);
      }
      continue;
    }
    const std::string& name = std::get<std::string>(step);
    if (t[at] != '{') return std::nullopt;
    at = SkipSpace(t, at + 1);
    for (;;) {
      if (at >= t.size() || t[at] != '"') return std::nullopt;
      const std::size_t keyEnd = SkipString(t, at);
      const std::optional<std::string> key = Key(t, at, keyEnd);
      at = SkipSpace(t, keyEnd);
      if (at >= t.size() || t[at] != ':') return std::nullopt;
      at = SkipSpace(t, at + 1);
      if (key == name) break;
      at = SkipSpace(t, SkipValue(t, at));
      if (at >= t.size() || t[at] != ',') return std::nullopt;
      at = SkipSpace(t, at + 1);
    }
  }
  // A text that breaks off right before the value has no byte to point at.
  return at < t.size() ? std::optional<std::size_t>(at) : std::nullopt;
}

// Takes the path by value because it drops steps from the end. If "a" has no member "b", the path
// "a", "b" fails and the next try gives the value of "a". Even the empty path fails on a blank
// text, which gives 0.
std::size_t JsonText::FindNearest(std::string_view text, std::vector<Step> path) {
  for (;; path.pop_back()) {
    if (const auto byte = Find(text, path)) return *byte;
    if (path.empty()) return 0;
  }
}

JsonText::Place JsonText::PlaceOf(std::string_view t, std::size_t byte) {
  Place place;
  for (std::size_t i = 0; i < byte && i < t.size(); ++i) {
    if (t[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
      ++place.column;
    }
  }
  return place;
}

std::optional<std::size_t> JsonText::FindOverflowingNumber(std::string_view t) {
  for (std::size_t at = 0; at < t.size();) {
    const char c = t[at];
    if (c == '"') {
      at = SkipString(t, at);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = at;
      while (end < t.size() && (std::string_view("+-.eE").find(t[end]) != std::string_view::npos || (t[end] >= '0' && t[end] <= '9')))
        ++end;
      // strtod needs a terminating zero, which a view does not promise, hence the copy. It returns
      // infinity for 1e999, and that marks the number as too large.
      const std::string number(t.substr(at, end - at));
      if (std::isinf(std::strtod(number.c_str(), nullptr))) return at;
      at = end;
    } else {
      ++at;
    }
  }
  return std::nullopt;
}

std::string JsonText::Shortened(std::string_view text, std::size_t limit) {
  std::size_t chars = 0, cut = 0;
  // `cut` stays behind the last whole character counted. The cut is made only when one more
  // character begins: with a limit of 3, "abcd" becomes "abc..." while "abc" comes back whole.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == limit) return std::string(text.substr(0, cut)) + "...";
    ++chars;
    cut = i + 1;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  }
  return std::string(text);
}

std::optional<JsonText::Failure> JsonText::Parse(std::string_view text, nlohmann::json& out, bool quote) {
  try {
    // When the parser throws, the assignment does not happen and `out` keeps its old value.
    out = nlohmann::json::parse(text);
    return std::nullopt;
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1 and uses 0 for no position, so its byte 3 is offset 2 here.
    const std::size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    if (byte >= text.size()) return Failure{PlaceOf(text, text.size()), "not valid JSON: the text ends before the document does"};
    if (!quote) return Failure{PlaceOf(text, byte), "not valid JSON"};
    // The quoted piece stays on one line; with no line end ahead, the search gives npos and min
    // turns it into the end of the text.
    const std::size_t end = std::min(text.find_first_of("\r\n", byte), text.size());
    if (end == byte) return Failure{PlaceOf(text, byte), "not valid JSON at the end of the line"};
    return Failure{PlaceOf(text, byte), "not valid JSON at \"" + Printable(Shortened(text.substr(byte, end - byte), 20)) + "\""};
  } catch (const nlohmann::json::exception&) {
    // The parser's only other refusal: a number beyond a double, which it reports without a place.
    const auto at = FindOverflowingNumber(text);
    if (!at) return Failure{Place{}, "not valid JSON"};
    const std::size_t end = std::min(text.find_first_of(",]} \t\r\n", *at), text.size());
    return Failure{PlaceOf(text, *at), "the number " + Shortened(text.substr(*at, end - *at)) + " is too large"};
  } catch (const std::bad_alloc&) {
    return Failure{Place{}, "too large to read"};
  }
}

}  // namespace engine
