#include "kit/localization/LanguageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/AtomicFile.h"
#include "platform/core/Log.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using Texts = std::vector<std::string>;

class LanguageManagerTest : public testing_support::SceneFixture {
 protected:
  LanguageManager* MakeManager(std::string table) {
    engine::World::ConstructionScope scope(world());
    auto* manager = Make("LanguageManager")->AddComponent<LanguageManager>();
    manager->localizationText = std::move(table);
    return manager;
  }
};

TEST(LanguageTable, KeyEnglishFrenchGivesTwoLanguagesWithIdZeroTheirName) {
  const auto languages = LanguageManager::ParseTable("Key,English,French\nplay,Tap to play,Touchez pour jouer\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].language, SystemLanguage::English);
  EXPECT_EQ(languages[1].language, SystemLanguage::French);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "Tap to play"}));  // the last, empty row misses column 1
  EXPECT_EQ(languages[1].texts, (Texts{"French", "Touchez pour jouer"}));
}

TEST(LanguageTable, HeaderCellsAreLanguagesOnlyByExactNameOrNumber) {
  const auto languages = LanguageManager::ParseTable(" English \t,english,Key,14,+7,99,-1,ChineseSimplified,3x,,FRENCH");
  std::vector<int> numbers;
  for (const auto& l : languages) numbers.push_back(static_cast<int>(l.language));
  EXPECT_EQ(numbers, (std::vector<int>{10, 14, 7, 99, -1, 40}));
  EXPECT_TRUE(LanguageManager::ParseTable("Key,Comment\na,b").empty());
  EXPECT_TRUE(LanguageManager::ParseTable("").empty());
}

TEST(LanguageTable, ARowShortOfAColumnIsSkippedByThatLanguageShiftingItsLaterIds) {
  const auto languages = LanguageManager::ParseTable("Key,English,French\nk1,one,un\nk2,two\nk3,three,trois");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "one", "two", "three"}));
  EXPECT_EQ(languages[1].texts, (Texts{"French", "un", "trois"}));
}

TEST(LanguageTable, EmptyRowsGiveEmptyTextsOnlyToColumnZero) {
  const auto languages = LanguageManager::ParseTable("English,French\n\nhello,bonjour\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "", "hello", ""}));
  EXPECT_EQ(languages[1].texts, (Texts{"French", "bonjour"}));
}

TEST(LanguageTable, CarriageReturnsStayInTheLastCellButTheHeaderIsStillRecognised) {
  const auto languages = LanguageManager::ParseTable("Key,English,French\r\nk,yes,oui\r\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "yes"}));
  EXPECT_EQ(languages[1].texts, (Texts{"French\r", "oui\r"}));
}

TEST(LanguageTable, NothingIsQuotedOrTrimmedAndAByteOrderMarkIsNoPartOfTheFirstCell) {
  const auto languages = LanguageManager::ParseTable("\xEF\xBB\xBF" "English,Key\n\"a, b\", c ");
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "\"a"}));
}

TEST_F(LanguageManagerTest, GetTextServesTheFirstLanguageColumn) {
  MakeManager("English,Key,French\nfirst,k1,premier\nsecond,k2,second");
  EXPECT_EQ(LanguageManager::GetText(0), "English");
  EXPECT_EQ(LanguageManager::GetText(2), "second");
}

TEST_F(LanguageManagerTest, MissingTextsAreEmptyAndSaySo) {
  engine::LogCapture log;
  EXPECT_EQ(LanguageManager::GetText(1), "");  // no manager yet
  MakeManager("English\nonly");
  EXPECT_EQ(LanguageManager::GetText(2), "");
  EXPECT_EQ(LanguageManager::GetText(-1), "");
  MakeManager("Key\nno language");
  EXPECT_EQ(LanguageManager::GetText(0), "");
  EXPECT_TRUE(log.Contains("no language")) << log.text();
  EXPECT_TRUE(log.Contains("English has no text 2")) << log.text();
}

TEST_F(LanguageManagerTest, ALaterManagerReplacesTheTableAndAGoneOneServesNothing) {
  MakeManager("English\none");
  LanguageManager* second = MakeManager("French\nun");
  EXPECT_EQ(LanguageManager::GetText(1), "un");
  world().Destroy(&second->gameObject());
  Step();
  engine::LogCapture log;
  EXPECT_EQ(LanguageManager::GetText(1), "");
}

TEST_F(LanguageManagerTest, TheKitsTableHasEveryTextInEnglishAndFrench) {
  const auto table = engine::ReadWholeFile(world().app().contentPath() / "kit" / "localization.csv");
  ASSERT_TRUE(table.has_value()) << world().app().contentPath();
  const auto languages = LanguageManager::ParseTable(*table);
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].language, SystemLanguage::English);
  EXPECT_EQ(languages[1].language, SystemLanguage::French);
  // Every row reaches every column, so the ids line up; only the final line feed's empty row is short.
  EXPECT_EQ(languages[0].texts.size(), languages[1].texts.size());
  for (const auto& language : languages)
    for (std::size_t id = 0; id < language.texts.size(); ++id) {
      EXPECT_FALSE(language.texts[id].empty()) << id;
      EXPECT_EQ(language.texts[id].find('\r'), std::string::npos) << id;
    }
  MakeManager(*table);
  EXPECT_EQ(LanguageManager::GetText(1), "TAP TO PLAY");
}

}  // namespace
}  // namespace ZIDIV
