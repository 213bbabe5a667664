/*
 * Turns the ad settings file into a checked AdsSettings, or into one error text and no settings.
 * Load reads the bytes and hands them to Parse, which builds the JSON document and lets Fill copy
 * it field by field through a Reader. Along the way a ContentUse notes each name the code asks
 * for, and once Fill succeeds Parse uses it to turn unknown names into warnings, which don't fail
 * the load.
 */
#include "platform/packages/ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentUse.h"
#include "platform/core/JsonText.h"

#include "platform/file/AtomicFile.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// Reads fields one by one, keeping the first problem. Messages name the
// field, never the value: a malformed key must not end up in a log.
class Reader {
 public:
  Reader(std::string& problem, ContentUse& use) : problem_(problem), use_(use) {}

  // Returns a pointer into the parent document, so it is valid only while that document lives
  // unchanged. On null the problem is already recorded, and the caller just skips the fields
  // inside.
  const json* Object(const json& parent, const char* name, const std::string& path) {
    use_.Asked(parent, name);
    const auto found = parent.find(name);
    if (found == parent.end() || !found->is_object()) {
      Fail(path + name, "is missing or not an object");
      return nullptr;
    }
    return &*found;
  }

  void Secret(const json& parent, const char* name, const std::string& path, std::string& out) {
    use_.Asked(parent, name);
    const auto found = parent.find(name);
    if (found == parent.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
      Fail(path + name, "is missing or not a non-empty string");
      return;
    }
    out = found->get<std::string>();
  }

  // An absent field leaves out as it was, so the default in AdsSettings stands; a present but
  // empty or non-string one is a failure.
  void OptionalString(const json& parent, const char* name, const std::string& path, std::string& out) {
    use_.Asked(parent, name);
    const auto found = parent.find(name);
    if (found == parent.end()) return;
    if (!found->is_string() || found->get_ref<const std::string&>().empty()) {
      Fail(path + name, "is not a non-empty string");
      return;
    }
    out = found->get<std::string>();
  }

  void Flag(const json& parent, const char* name, const std::string& path, bool& out) {
    use_.Asked(parent, name);
    const auto found = parent.find(name);
    if (found == parent.end()) return;
    if (!found->is_boolean()) {
      Fail(path + name, "is not true or false");
      return;
    }
    out = found->get<bool>();
  }

  void Seconds(const json& parent, const char* name, const std::string& path, float& out) {
    use_.Asked(parent, name);
    const auto found = parent.find(name);
    if (found == parent.end()) return;
    // The range is tested as a double, before narrowing to float. Both ends pass: 0 and 3600 are
    // accepted, -0.5 and 3600.5 are not.
    if (!found->is_number() || found->get<double>() < 0.0 || found->get<double>() > 3600.0) {
      Fail(path + name, "is not a number from 0 to 3600");
      return;
    }
    out = found->get<float>();
  }

  bool ok() const { return problem_.empty(); }

 private:
  // Later failures are dropped, so reading can go on after one without hiding it. Path carries its
  // own trailing dot: "mediation.adUnits." and "banner" give "mediation.adUnits.banner".
  void Fail(const std::string& field, const char* what) {
    if (problem_.empty()) problem_ = "\"" + field + "\" " + what;
  }
  std::string& problem_;
  ContentUse& use_;
};

bool Fill(const json& document, AdsSettings& settings, std::string& problem, ContentUse& use) {
  if (!document.is_object()) {
    problem = "the top level is not an object";
    return false;
  }
  // Checked before the other fields, so a file of another format gets this message rather than
  // complaints about its contents.
  if (const auto format = document.find("format"); format == document.end() || *format != kFormat) {
    problem = "\"format\" is missing or not 1";
    return false;
  }
  Reader read(problem, use);
  // These two are looked up without the Reader, so they are noted here by hand; "format" is valid
  // in the file although nothing stores it.
  use.Asked(document, "format");
  use.Asked(document, "local");
  if (const json* mediation = read.Object(document, "mediation", "")) {
    read.Secret(*mediation, "appKey", "mediation.", settings.appKey);
    if (const json* units = read.Object(*mediation, "adUnits", "mediation.")) {
      read.Secret(*units, "interstitial", "mediation.adUnits.", settings.interstitialAdUnit);
      read.Secret(*units, "rewarded", "mediation.adUnits.", settings.rewardedAdUnit);
      read.Secret(*units, "banner", "mediation.adUnits.", settings.bannerAdUnit);
    }
  }
  if (const json* analytics = read.Object(document, "analytics", "")) {
    read.Secret(*analytics, "gameKey", "analytics.", settings.analyticsGameKey);
    read.Secret(*analytics, "secretKey", "analytics.", settings.analyticsSecretKey);
    read.OptionalString(*analytics, "file", "analytics.", settings.analyticsFile);
    // A bare name: the file stays inside the data folder whatever the settings say.
    const std::filesystem::path name(settings.analyticsFile);
    // "a/b" fails because its filename is "b". "." and ".." equal their own filenames, so they
    // need tests of their own.
    if (name.filename() != name || name == "." || name == "..") {
      problem = "\"analytics.file\" is not a plain file name";
      return false;
    }
  }
  // The whole section is optional, and so is each field in it; whatever is left out keeps its
  // default.
  if (const auto local = document.find("local"); local != document.end()) {
    if (!local->is_object()) {
      problem = "\"local\" is not an object";
      return false;
    }
    LocalAdsOptions& o = settings.local;
    read.Flag(*local, "interstitialAvailable", "local.", o.interstitialAvailable);
    read.Flag(*local, "rewardedAvailable", "local.", o.rewardedAvailable);
    read.Seconds(*local, "interstitialSeconds", "local.", o.interstitialSeconds);
    read.Seconds(*local, "rewardedSeconds", "local.", o.rewardedSeconds);
    read.Flag(*local, "bannerLoads", "local.", o.bannerLoads);
    read.Seconds(*local, "bannerLoadSeconds", "local.", o.bannerLoadSeconds);
    read.Seconds(*local, "bannerHeight", "local.", o.bannerHeight);
  }
  // The reads above return nothing, so a failure in one of them shows up only here.
  return read.ok();
}

}  // namespace

std::optional<AdsSettings> AdsSettings::Parse(const std::string& text, std::string* error, const std::string& fileName) {
  json document;
  if (const auto failure = JsonText::Parse(text, document, false)) {
    if (error)
      *error = "line " + std::to_string(failure->place.line) + ", column " + std::to_string(failure->place.column) + ": " +
               failure->what;
    return std::nullopt;
  }
  AdsSettings settings;
  std::string problem;
  ContentUse use;
  // Settings may be half filled at this point; they are dropped, and the caller sees only the
  // problem.
  if (!Fill(document, settings, problem, use)) {
    if (error) *error = problem;
    return std::nullopt;
  }
  // Has to follow Fill, which is what notes the known names in use.
  settings.warnings = use.Unknown(document, fileName, text);
  return settings;
}

std::optional<AdsSettings> AdsSettings::Load(const std::filesystem::path& file, std::string* error) {
  const auto bytes = ReadWholeFile(file);
  if (!bytes) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string problem;
  auto settings = Parse(*bytes, &problem, file.string());
  // Parse doesn't put the file name in its errors, so it is added here, as in: sdk.json: "format"
  // is missing or not 1.
  if (!settings && error) *error = file.string() + ": " + problem;
  return settings;
}

}  // namespace engine
