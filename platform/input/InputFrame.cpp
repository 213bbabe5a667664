/*
 * Compares input frames and converts them to and from a compact JSON object. Writing skips members
 * that equal their defaults, and reading starts from a default frame, so a skipped member comes
 * back as it was. Reading is strict: the Read helpers check type and range before they convert,
 * and the first bad value ends the whole read through Malformed, whose exception carries the path
 * to the value, such as "t[2][5]".
 */
#include "platform/input/InputFrame.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {
using nlohmann::json;

namespace {

// Plain float equality with no tolerance, so two positions one rounding step apart count as
// different.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

bool Same(const Touch& a, const Touch& b) {
  return a.fingerId == b.fingerId && Same(a.position, b.position) && Same(a.deltaPosition, b.deltaPosition) &&
         a.phase == b.phase;
}

// Being noreturn, it lets callers use a value straight after the check, as ReadTouch does with
// *phase.
[[noreturn]] void Malformed(const std::string& where, const std::string& what) {
  throw std::invalid_argument("input frame: \"" + where + "\" " + what);
}

float ReadFloat(const json& value, const std::string& where) {
  if (!value.is_number()) Malformed(where, "is not a number");
  // Read as a double first, so that 1e39, a fine double but too large for a float, is refused here
  // and never reaches the cast.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) Malformed(where, "is out of range");
  return static_cast<float>(number);
}

// `lowest` is 0 for press and release counts and minus a billion for finger ids, which may be
// negative.
int ReadInt(const json& value, const std::string& where, int lowest) {
  // The JSON library stores 3.0 as a float, so it is refused even though its value is whole.
  if (!value.is_number_integer()) Malformed(where, "is not an integer");
  const auto number = value.get<long long>();
  if (number < lowest || number > 1'000'000'000) Malformed(where, "is out of range");
  return static_cast<int>(number);
}

Vector2 ReadVector(const json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 2) Malformed(where, "is not a pair of numbers");
  return {ReadFloat(value[0], where + "[0]"), ReadFloat(value[1], where + "[1]")};
}

json WriteVector(Vector2 v) { return json::array({v.x, v.y}); }

// A touch is [fingerId, x, y, dx, dy, phase].
Touch ReadTouch(const json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 6) Malformed(where, "is not a touch [id, x, y, dx, dy, phase]");
  Touch touch;
  touch.fingerId = ReadInt(value[0], where + "[0]", -1'000'000'000);
  touch.position = {ReadFloat(value[1], where + "[1]"), ReadFloat(value[2], where + "[2]")};
  touch.deltaPosition = {ReadFloat(value[3], where + "[3]"), ReadFloat(value[4], where + "[4]")};
  // A value that is not a string becomes nullopt and shares the error below with an unknown name;
  // calling get<std::string>() on it would throw the library's own exception type instead of
  // invalid_argument.
  const auto phase = value[5].is_string() ? TouchPhaseFromName(value[5].get<std::string>()) : std::nullopt;
  if (!phase) Malformed(where + "[5]", "is not a touch phase");
  touch.phase = *phase;
  return touch;
}

std::vector<Key> ReadKeys(const json& value, const std::string& where) {
  if (!value.is_array()) Malformed(where, "is not a list of key names");
  std::vector<Key> keys;
  for (size_t i = 0; i < value.size(); ++i) {
    const auto key = value[i].is_string() ? KeyFromName(value[i].get<std::string>()) : std::nullopt;
    // The path gets the index of the bad entry, as in "kd[3]".
    if (!key) Malformed(where + "[" + std::to_string(i) + "]", "is not a key name");
    keys.push_back(*key);
  }
  return keys;
}

// Order and repeats are kept, which matters because operator== compares the key lists element by
// element.
json WriteKeys(const std::vector<Key>& keys) {
  json list = json::array();
  for (Key key : keys) list.push_back(KeyName(key));
  return list;
}

}  // namespace

bool operator==(const InputFrame& a, const InputFrame& b) {
  // The touch counts are compared here so that the loop below can index both lists. Key lists are
  // ordered: A then B differs from B then A.
  if (!Same(a.pointerPosition, b.pointerPosition) || a.pointerHeld != b.pointerHeld ||
      a.pointerPresses != b.pointerPresses || a.pointerReleases != b.pointerReleases ||
      a.touches.size() != b.touches.size() || a.keysPressed != b.keysPressed || a.keysReleased != b.keysReleased) {
    return false;
  }
  for (size_t i = 0; i < a.touches.size(); ++i) {
    if (!Same(a.touches[i], b.touches[i])) return false;
  }
  return true;
}

json ToJson(const InputFrame& frame) {
  json out = json::object();
  // Written even at its default, unlike the rest, though the reader accepts a frame without it.
  out["p"] = WriteVector(frame.pointerPosition);
  if (frame.pointerHeld) out["h"] = true;
  if (frame.pointerPresses != 0) out["d"] = frame.pointerPresses;
  if (frame.pointerReleases != 0) out["u"] = frame.pointerReleases;
  if (!frame.touches.empty()) {
    json& touches = out["t"] = json::array();
    for (const Touch& t : frame.touches) {
      // The braces build one nested array of six values, in the order ReadTouch indexes them.
      touches.push_back({t.fingerId, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y,
                         TouchPhaseName(t.phase)});
    }
  }
  if (!frame.keysPressed.empty()) out["kd"] = WriteKeys(frame.keysPressed);
  if (!frame.keysReleased.empty()) out["ku"] = WriteKeys(frame.keysReleased);
  return out;
}

InputFrame InputFrameFromJson(const json& in) {
  if (!in.is_object()) throw std::invalid_argument("input frame: not a JSON object");
  InputFrame frame;
  // Walks the members that are present instead of looking up the expected ones; this is how an
  // unknown name gets noticed.
  for (const auto& [name, value] : in.items()) {
    if (name == "p") {
      frame.pointerPosition = ReadVector(value, name);
    } else if (name == "h") {
      if (!value.is_boolean()) Malformed(name, "is not true or false");
      frame.pointerHeld = value.get<bool>();
    } else if (name == "d") {
      frame.pointerPresses = ReadInt(value, name, 0);
    } else if (name == "u") {
      frame.pointerReleases = ReadInt(value, name, 0);
    } else if (name == "t") {
      if (!value.is_array()) Malformed(name, "is not a list of touches");
      for (size_t i = 0; i < value.size(); ++i) frame.touches.push_back(ReadTouch(value[i], "t[" + std::to_string(i) + "]"));
    } else if (name == "kd") {
      frame.keysPressed = ReadKeys(value, name);
    } else if (name == "ku") {
      frame.keysReleased = ReadKeys(value, name);
    } else {
      // Refused rather than ignored, so a misspelt member cannot quietly turn into a default.
      Malformed(name, "is not a member of an input frame");
    }
  }
  return frame;
}

}  // namespace engine
