/*
 * Checks how SdkSettings reads identifiers from JSON, and that rejected values stay out of its
 * messages. Parse takes the fields one by one: a value of the wrong form leaves the default in
 * place and adds a problem that names the field. The file tests go further, with Load reading from
 * disk and Loader applying the result to the static facades.
 */
#include "kit/startup/SdkSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/startup/Loader.h"
#include "kit/startup/Manager.h"
#include "kit/startup/MonetizationManager.h"
#include "platform/app/Application.h"
#include "platform/file/AtomicFile.h"
#include "platform/core/Log.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

// These have the accepted forms: 32 capital letters and digits, 40 + 2 + 44 = 86 characters for
// the second, and 16 lower-case hex digits.
const std::string kTenjin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
const std::string kMax = std::string(40, 'k') + "-_" + std::string(44, '7');
const std::string kInterstitial = "0123456789abcdef";

// Joins the text without escaping, so the arguments must not contain quotes or backslashes. The
// last two identifiers are fixed and well formed, which leaves problems to come only from the
// three arguments.
std::string Document(const std::string& tenjin, const std::string& max, const std::string& interstitial) {
  return "{\"tenjinIdentifier\": \"" + tenjin + "\", \"maxSdkKey\": \"" + max + "\", \"interstitialAdUnitId\": \"" +
         interstitial + "\", \"rewardedAdUnitId\": \"fedcba9876543210\", \"bannerAdUnitId\": \"00000000000000ff\"}";
}

TEST(SdkSettingsTest, ValuesOfTheRightFormAreTaken) {
  std::vector<std::string> problems;
  const SdkSettings settings = SdkSettings::Parse(Document(kTenjin, kMax, kInterstitial), &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(settings.tenjinIdentifier, kTenjin);
  EXPECT_EQ(settings.maxSdkKey, kMax);
  EXPECT_EQ(settings.interstitialAdUnitId, kInterstitial);
  EXPECT_EQ(settings.rewardedAdUnitId, "fedcba9876543210");
  EXPECT_EQ(settings.bannerAdUnitId, "00000000000000ff");
}

TEST(SdkSettingsTest, AValueOfTheWrongFormKeepsItsPlaceholderAndIsNamedButNeverShown) {
  // The first and third values differ from an accepted form only in letter case, and the second is
  // too short, so both the characters and the length are checked.
  const std::string lowerTenjin = "abcdefghijklmnopqrstuvwxyz012345";
  const std::string shortMax = "SECRETSECRET";
  const std::string upperHex = "0123456789ABCDEF";
  std::vector<std::string> problems;
  const SdkSettings settings = SdkSettings::Parse(Document(lowerTenjin, shortMax, upperHex), &problems);
  const SdkSettings placeholders;
  EXPECT_EQ(settings.tenjinIdentifier, placeholders.tenjinIdentifier);
  EXPECT_EQ(settings.maxSdkKey, placeholders.maxSdkKey);
  EXPECT_EQ(settings.interstitialAdUnitId, placeholders.interstitialAdUnitId);
  // A good field is still taken when its neighbours are refused.
  EXPECT_EQ(settings.rewardedAdUnitId, "fedcba9876543210");
  ASSERT_EQ(problems.size(), 3u);
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  for (const char* field : {"tenjinIdentifier", "maxSdkKey", "interstitialAdUnitId"})
    EXPECT_NE(all.find(field), std::string::npos) << all;
  // The messages may end up in a log, so they must not repeat the refused text.
  for (const std::string& secret : {lowerTenjin, shortMax, upperHex}) EXPECT_EQ(all.find(secret), std::string::npos);
}

TEST(SdkSettingsTest, BrokenDocumentsLeaveEveryPlaceholderAndQuoteNothing) {
  // A string cut off, an array in place of an object, no text, a raw control character that JSON
  // forbids in strings, and a number too large for a double. Each gives one problem for the
  // document, not one per field.
  for (const std::string& text : {std::string("{\"maxSdkKey\": \"SECRET"), std::string("[1, 2]"), std::string(""),
                                 std::string("{\"maxSdkKey\": \"SECRET\x01\"}"), std::string("{\"maxSdkKey\": 1e999}")}) {
    std::vector<std::string> problems;
    const SdkSettings settings = SdkSettings::Parse(text, &problems);
    EXPECT_EQ(settings.maxSdkKey, SdkSettings{}.maxSdkKey);
    ASSERT_EQ(problems.size(), 1u) << text;
    EXPECT_EQ(problems[0].find("SECRET"), std::string::npos) << problems[0];
  }
}

TEST(SdkSettingsTest, PlaceholdersHaveTheFormOfTheRealValues) {
  std::vector<std::string> problems;
  const SdkSettings defaults;
  // The defaults go through the same checks as real input; only the reported problems matter here.
  SdkSettings::Parse(Document(defaults.tenjinIdentifier, defaults.maxSdkKey, defaults.interstitialAdUnitId),
                     &problems);
  EXPECT_TRUE(problems.empty());
}

// Gives the tests that load files a world and temporary folders.
class SdkSettingsFileTest : public testing_support::SceneFixture {};

TEST_F(SdkSettingsFileTest, TheShippedFileIsWellFormed) {
  // Capturing begins before Load, so even one message about the shipped file fails the test.
  engine::LogCapture log;
  SdkSettings::Load(engine::Application::DefaultContentPath() / SdkSettings::kFileName);
  EXPECT_TRUE(log.text().empty()) << log.text();
}

TEST_F(SdkSettingsFileTest, ALoaderAppliesTheBuildsFileToTheFacadesWithoutLoggingAKey) {
  const auto content = testing_support::MakeTempDir("content");
  ASSERT_TRUE(engine::WriteFileAtomically(content / "kit" / "sdk.json", Document(kTenjin, kMax, "SECRET")));
  // The content path is set before the Loader is added, because the Loader reads the file as it is
  // added; no frame is stepped.
  world().app().SetContentPath(content);
  engine::LogCapture log;
  Make("Loader")->AddComponent<Loader>();
  EXPECT_EQ(SDKs::Manager::tenjinIdentifier(), kTenjin);
  EXPECT_EQ(Monetization::MonetizationManager::maxSdkKey(), kMax);
  // SECRET has the wrong form for this field, so the facade gets the default while the other
  // fields keep the file's values.
  EXPECT_EQ(Monetization::MonetizationManager::interstitialAdUnitId(), SdkSettings{}.interstitialAdUnitId);
  EXPECT_EQ(Monetization::MonetizationManager::bannerAdUnitId(), "00000000000000ff");
  EXPECT_TRUE(log.Contains("interstitialAdUnitId")) << log.text();
  EXPECT_TRUE(log.Contains("sdk.json")) << log.text();
  // Covers accepted keys as well as the refused one: neither kind may appear in the log.
  for (const std::string& secret : {kTenjin, kMax, std::string("SECRET"), std::string("fedcba9876543210")})
    EXPECT_FALSE(log.Contains(secret)) << log.text();
  // The facades hold their values statically, so the defaults are put back for tests that run
  // later.
  SdkSettings{}.Apply();
}

}  // namespace
}  // namespace ZIDIV
