#include "kit/localization/LocalizationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZIDIV {
namespace {

using Texts = std::vector<std::string>;

TEST(LocalizationTable, KeyEnglishFrenchGivesTwoLanguagesWithIdZeroTheirName) {
  const auto languages = LocalizationTable::Parse("Key,English,French\nplay,Tap to play,Touchez pour jouer\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].language, SystemLanguage::English);
  EXPECT_EQ(languages[1].language, SystemLanguage::French);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "Tap to play"}));  // the last, empty row misses column 1
  EXPECT_EQ(languages[1].texts, (Texts{"French", "Touchez pour jouer"}));
}

TEST(LocalizationTable, HeaderCellsAreLanguagesOnlyByExactNameOrNumber) {
  const auto languages = LocalizationTable::Parse(" English \t,english,Key,14,+7,99,-1,ChineseSimplified,3x,,FRENCH");
  std::vector<int> numbers;
  for (const auto& l : languages) numbers.push_back(static_cast<int>(l.language));
  EXPECT_EQ(numbers, (std::vector<int>{10, 14, 7, 99, -1, 40}));
  EXPECT_TRUE(LocalizationTable::Parse("Key,Comment\na,b").empty());
  EXPECT_TRUE(LocalizationTable::Parse("").empty());
}

TEST(LocalizationTable, ARowShortOfAColumnIsSkippedByThatLanguageShiftingItsLaterIds) {
  const auto languages = LocalizationTable::Parse("Key,English,French\nk1,one,un\nk2,two\nk3,three,trois");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "one", "two", "three"}));
  EXPECT_EQ(languages[1].texts, (Texts{"French", "un", "trois"}));
}

TEST(LocalizationTable, EmptyRowsGiveEmptyTextsOnlyToColumnZero) {
  const auto languages = LocalizationTable::Parse("English,French\n\nhello,bonjour\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "", "hello", ""}));
  EXPECT_EQ(languages[1].texts, (Texts{"French", "bonjour"}));
}

TEST(LocalizationTable, CarriageReturnsStayInTheLastCellButTheHeaderIsStillRecognised) {
  const auto languages = LocalizationTable::Parse("Key,English,French\r\nk,yes,oui\r\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "yes"}));
  EXPECT_EQ(languages[1].texts, (Texts{"French\r", "oui\r"}));
}

TEST(LocalizationTable, NothingIsQuotedOrTrimmedAndAByteOrderMarkIsNoPartOfTheFirstCell) {
  const auto languages = LocalizationTable::Parse("\xEF\xBB\xBF" "English,Key\n\"a, b\", c ");
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "\"a"}));
}

}  // namespace
}  // namespace ZIDIV
