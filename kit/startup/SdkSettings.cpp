/*
 * Reads the SDK keys from JSON text, checks them against a table of lengths and characters, and
 * hands them to the facades. Load reads the file and passes its text to Parse, which starts from
 * placeholders and replaces a field only when its value passes; Load then logs what Parse
 * collected. Apply is a separate step, so parsing alone changes nothing shared.
 */
#include "kit/startup/SdkSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "kit/startup/Manager.h"
#include "kit/startup/MonetizationManager.h"
#include "platform/file/AtomicFile.h"
#include "platform/core/ContentUse.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace ZIDIV {

namespace {

using json = nlohmann::json;

bool UpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
// The cast is needed because std::isalnum is undefined for most negative values, which a plain
// char can hold for non-ASCII bytes.
bool KeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

struct Field {
  const char* name;
  std::string SdkSettings::*value;
  std::size_t length;
  bool (*allowed)(char);
  const char* form;
};

// Drives the loop in Parse. A key added here also needs its own line in Apply to reach a facade.
const Field kFields[] = {
    {"tenjinIdentifier", &SdkSettings::tenjinIdentifier, 32, UpperOrDigit, "32 upper-case letters or digits"},
    {"maxSdkKey", &SdkSettings::maxSdkKey, 86, KeyChar, "86 letters, digits, hyphens or underscores"},
    {"interstitialAdUnitId", &SdkSettings::interstitialAdUnitId, 16, LowerHex, "16 lower-case hexadecimal digits"},
    {"rewardedAdUnitId", &SdkSettings::rewardedAdUnitId, 16, LowerHex, "16 lower-case hexadecimal digits"},
    {"bannerAdUnitId", &SdkSettings::bannerAdUnitId, 16, LowerHex, "16 lower-case hexadecimal digits"},
};

void Note(std::vector<std::string>* problems, std::string line) {
  if (problems) problems->push_back(std::move(line));
}

}  // namespace

SdkSettings SdkSettings::Parse(std::string_view text, std::vector<std::string>* problems, std::vector<std::string>* unknown,
                               const std::string& fileName) {
  SdkSettings settings;
  json document;
  // This return and the next one leave `unknown` as the caller passed it.
  if (const auto failure = engine::JsonText::Parse(text, document, false)) {
    Note(problems, "line " + std::to_string(failure->place.line) + ", column " + std::to_string(failure->place.column) + ": " +
                       failure->what + "; every value stays a placeholder");
    return settings;
  }
  if (!document.is_object()) {
    Note(problems, "the document is not an object; every value stays a placeholder");
    return settings;
  }
  engine::ContentUse use;
  for (const Field& field : kFields) {
    // Registered before the checks, so a known field with a bad value is not reported as unknown
    // too.
    use.Asked(document, field.name);
    const auto it = document.find(field.name);
    if (it == document.end()) {
      Note(problems, std::string(field.name) + " is missing; it stays a placeholder");
      continue;
    }
    if (!it->is_string()) {
      Note(problems, std::string(field.name) + " is not a string; it stays a placeholder");
      continue;
    }
    const std::string& value = it->get_ref<const std::string&>();
    // The length must match exactly: a 15-digit ad-unit id is refused even when each digit is
    // valid. The message gives the expected form and not the value, which keeps keys out of the
    // log.
    if (value.size() != field.length || !std::all_of(value.begin(), value.end(), field.allowed)) {
      Note(problems, std::string(field.name) + " is not " + field.form + "; it stays a placeholder");
      continue;
    }
    settings.*field.value = value;
  }
  if (unknown) *unknown = use.Unknown(document, fileName, text);
  return settings;
}

SdkSettings SdkSettings::Load(const std::filesystem::path& file) {
  const std::optional<std::string> text = engine::ReadWholeFile(file);
  if (!text) {
    engine::Log::Warning("SDK settings: " + file.string() + " cannot be read; the SDK keys are placeholders");
    return SdkSettings{};
  }
  std::vector<std::string> problems, unknown;
  SdkSettings settings = Parse(*text, &problems, &unknown, file.string());
  for (const std::string& problem : problems) engine::Log::Error("SDK settings: " + file.string() + ": " + problem);
  for (const std::string& field : unknown) engine::Log::Warning(field);
  return settings;
}

void SdkSettings::Apply() const {
  // Placeholders are copied as well, so applying settings from an unreadable file replaces keys
  // that were applied earlier.
  SDKs::Manager::tenjinIdentifier_ = tenjinIdentifier;
  Monetization::MonetizationManager::maxSdkKey_ = maxSdkKey;
  Monetization::MonetizationManager::interstitialAdUnitId_ = interstitialAdUnitId;
  Monetization::MonetizationManager::rewardedAdUnitId_ = rewardedAdUnitId;
  Monetization::MonetizationManager::bannerAdUnitId_ = bannerAdUnitId;
}

}  // namespace ZIDIV
