#include "platform/prefs/PreferenceStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/app/AtomicFile.h"
#include "platform/compat/BitCast.h"
#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

constexpr int kFormat = 1;
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// JSON has no NaN or infinities; these stand in for them.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

json FloatToJson(float value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
  // float -> double is exact and the writer prints doubles so that they
  // read back bit for bit, so the float does too.
  return static_cast<double>(value);
}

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
  if (std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<int> IntFromJson(const json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(number);
  }
  return std::nullopt;
}

bool IsUtf8(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

// For messages about text that may not be UTF-8.
std::string Printable(const std::string& text) {
  return json(text).dump(-1, ' ', true, json::error_handler_t::replace);
}

bool SameValue(const Value& a, const Value& b) {
  // By bits, so that NaN equals itself and -0 differs from 0.
  if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
    return BitCast<std::uint32_t>(std::get<float>(a)) == BitCast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::optional<std::string> StringFromJson(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

template <class Convert>
bool ReadSection(const json& document, const char* name, Convert convert, Values& values, std::string& problem) {
  const auto found = document.find(name);
  if (found == document.end()) return true;
  if (!found->is_object()) {
    problem = std::string("\"") + name + "\" is not an object";
    return false;
  }
  for (const auto& [key, value] : found->items()) {
    auto read = convert(value);
    if (!read) {
      problem = std::string("\"") + name + "\" holds a bad value under \"" + key + "\"";
      return false;
    }
    if (!values.emplace(key, Value(std::move(*read))).second) {
      problem = "key \"" + key + "\" appears in more than one section";
      return false;
    }
  }
  return true;
}

bool Parse(const std::string& bytes, Values& values, std::string& problem) {
  json document;
  try {
    document = json::parse(bytes);
  } catch (const json::parse_error& e) {
    problem = e.what();
    return false;
  }
  if (!document.is_object()) {
    problem = "the top level is not an object";
    return false;
  }
  for (const auto& [name, value] : document.items()) {
    if (name != "format" && name != kInts && name != kFloats && name != kStrings) {
      problem = "unknown member \"" + name + "\"";
      return false;
    }
  }
  if (const auto format = document.find("format"); format != document.end() && *format != kFormat) {
    problem = "unknown format " + format->dump();
    return false;
  }
  return ReadSection(document, kInts, IntFromJson, values, problem) &&
         ReadSection(document, kFloats, FloatFromJson, values, problem) &&
         ReadSection(document, kStrings, StringFromJson, values, problem);
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) { Load(); }

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

template <class T>
T PreferenceStore::Get(const std::string& key, const T& defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const T* value = std::get_if<T>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const { return Get(key, defaultValue); }
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const { return Get(key, defaultValue); }
std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get(key, defaultValue);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (!IsUtf8(value)) {
    Log::Error("preferences: the value for key " + Printable(key) + " is not UTF-8 text; not stored");
    return;
  }
  Set(key, value);
}

void PreferenceStore::Set(const std::string& key, Value value) {
  if (!IsUtf8(key)) {
    Log::Error("preferences: the key " + Printable(key) + " is not UTF-8 text; not stored");
    return;
  }
  auto [slot, added] = values_.try_emplace(key, value);
  if (!added) {
    if (SameValue(slot->second, value)) return;
    slot->second = std::move(value);
  }
  dirty_ = true;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Save() {
  if (fileProtected_) {
    if (!saveFailureReported_) {
      Log::Error("preferences: not saving over " + file_.string() +
                 ", which could not be read or moved aside; changes stay in memory");
      saveFailureReported_ = true;
    }
    return false;
  }
  json document = {{"format", kFormat}, {kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) document[kInts][key] = *i;
    if (const float* f = std::get_if<float>(&value)) document[kFloats][key] = FloatToJson(*f);
    if (const std::string* s = std::get_if<std::string>(&value)) document[kStrings][key] = *s;
  }
  std::string error;
  if (!WriteFileAtomically(file_, document.dump(2) + "\n", &error)) {
    if (!saveFailureReported_) {
      Log::Error("preferences: cannot save: " + error);
      saveFailureReported_ = true;
    }
    return false;
  }
  dirty_ = false;
  saveFailureReported_ = false;
  return true;
}

void PreferenceStore::Load() {
  values_.clear();
  dirty_ = false;
  fileProtected_ = false;
  saveFailureReported_ = false;

  std::error_code ec;
  const bool present = fs::exists(fs::symlink_status(file_, ec));
  if (!present) return;

  std::string problem = "it cannot be read";
  if (const auto bytes = ReadWholeFile(file_)) {
    Values read;
    if (Parse(*bytes, read, problem)) {
      values_ = std::move(read);
      return;
    }
  }
  const fs::path aside = MoveAside(file_);
  if (aside.empty()) {
    fileProtected_ = true;
    Log::Error("preferences: " + file_.string() + " is unusable (" + problem +
               ") and could not be moved aside; starting empty and leaving it untouched");
    return;
  }
  Log::Error("preferences: " + file_.string() + " is unusable (" + problem + "); moved it to " + aside.string() +
             " and starting empty");
}

}  // namespace engine
