/*
 * Parses settings texts and checks both the values read and the wording of the errors. Texts are
 * put together from JSON fragments, so a case can spoil one section and leave the others valid. A
 * rejected text must give an error that names the field or position but never repeats a key's
 * value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/Application.h"
#include "platform/packages/ads/AdsSettings.h"

namespace engine {
namespace {

// One marker used as the value of several keys, so a single search of the error finds a leak of
// any of them.
constexpr const char* kSecret = "SECRET-9f8e7d";

// Pastes the sections in as raw JSON without checking them, which lets a caller pass a broken one.
std::string Settings(const std::string& mediation, const std::string& analytics = R"({"gameKey": "g", "secretKey": "s"})",
                     const std::string& local = "{}") {
  return R"({"format": 1, "mediation": )" + mediation + R"(, "analytics": )" + analytics + R"(, "local": )" + local +
         "}";
}

// A member without its surrounding braces: callers put it beside an app key and add the braces
// themselves.
const std::string kUnits = R"("adUnits": {"interstitial": "i", "rewarded": "r", "banner": "b"})";

TEST(AdsSettings, TheShippedFileReads) {
  std::string error;
  const auto settings = AdsSettings::Load(Application::DefaultContentPath() / "sdk.json", &error);
  ASSERT_TRUE(settings) << error;
  // Only presence is checked for the keys, so changing them in the file does not break the test.
  EXPECT_FALSE(settings->appKey.empty());
  EXPECT_FALSE(settings->bannerAdUnit.empty());
  EXPECT_EQ(settings->analyticsFile, "analytics.jsonl");
}

TEST(AdsSettings, LocalOptionsOverrideTheDefaults) {
  const auto settings = AdsSettings::Parse(
      Settings(R"({"appKey": "k", )" + kUnits + "}", R"({"gameKey": "g", "secretKey": "s"})",
               R"({"rewardedAvailable": false, "interstitialSeconds": 2.5, "bannerLoads": false})"));
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->local.rewardedAvailable);
  // Not named in the text above, so it must keep its default.
  EXPECT_TRUE(settings->local.interstitialAvailable);
  EXPECT_FLOAT_EQ(settings->local.interstitialSeconds, 2.5f);
  EXPECT_FALSE(settings->local.bannerLoads);
}

struct BadCase {
  const char* what;
  std::string text;
  const char* named;  // what the message must name
};

TEST(AdsSettings, BadFilesNameTheFieldAndNeverTheValues) {
  // Carries its own quotes, to be pasted in as a complete JSON string.
  const std::string secret = std::string("\"") + kSecret + "\"";
  // The torn text is 55 characters long: 38 up to the value, 15 for the quoted marker and 2 for
  // the comma and space. The parser therefore fails at column 56, just past the end.
  const BadCase cases[] = {
      {"torn JSON", R"({"format": 1, "mediation": {"appKey": )" + secret + ", ", "line 1, column 56: not valid JSON"},
      {"a number beyond a double", R"({"format": 1e999})", "line 1, column 12: the number 1e999 is too large"},
      {"no ad units", Settings(R"({"appKey": )" + secret + "}"), "mediation.adUnits"},
      {"empty key", Settings(R"({"appKey": "", )" + kUnits + "}"), "mediation.appKey"},
      {"key of the wrong type", Settings(R"({"appKey": 12, )" + kUnits + "}"), "mediation.appKey"},
      {"missing secret key", Settings(R"({"appKey": )" + secret + ", " + kUnits + "}", R"({"gameKey": "g"})"),
       "analytics.secretKey"},
      {"file outside the data folder",
       Settings(R"({"appKey": "k", )" + kUnits + "}", R"({"gameKey": "g", "secretKey": "s", "file": "../x"})"),
       "analytics.file"},
      {"negative seconds", Settings(R"({"appKey": "k", )" + kUnits + "}", R"({"gameKey": "g", "secretKey": "s"})",
                                    R"({"rewardedSeconds": -1})"),
       "local.rewardedSeconds"},
      {"another format", R"({"format": 2})", "format"},
  };
  for (const BadCase& c : cases) {
    // New for each case, so a message from an earlier one cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(AdsSettings::Parse(c.text, &error)) << c.what;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    // This has force in the cases that contain the marker: the torn text, the missing ad units and
    // the missing secret key.
    EXPECT_EQ(error.find(kSecret), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AdsSettings, AMissingFileSaysSo) {
  std::string error;
  EXPECT_FALSE(AdsSettings::Load("/nonexistent/sdk.json", &error));
  // The message must give the path, so that a missing file can be told from a malformed one.
  EXPECT_NE(error.find("/nonexistent/sdk.json"), std::string::npos);
}

}  // namespace
}  // namespace engine
