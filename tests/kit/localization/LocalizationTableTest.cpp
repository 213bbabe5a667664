/*
 * Fixes how a comma-separated table becomes one list of texts per language, and which of its flaws
 * are reported. Parse finds the language columns in the header and fills a list for each, where
 * the position is the text id; KeyIds maps a key to those positions, and Problems names the lines
 * to mend. The lists are not padded, so one id can mean different rows in different languages. The
 * last test covers turning locale strings into languages and back.
 */
#include "kit/localization/LocalizationTable.h"

#include <gtest/gtest.h>

#include <optional>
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
  // White space around a cell is ignored but case is not, so english and FRENCH name nothing. A
  // whole number is taken as the enum's value, sign included: +7 gives 7, while 3x is no number
  // and is dropped.
  const auto languages = LocalizationTable::Parse(" English \t,english,Key,14,+7,99,-1,ChineseSimplified,3x,,FRENCH");
  std::vector<int> numbers;
  for (const auto& l : languages) numbers.push_back(static_cast<int>(l.language));
  EXPECT_EQ(numbers, (std::vector<int>{10, 14, 7, 99, -1, 40}));
  EXPECT_TRUE(LocalizationTable::Parse("Key,Comment\na,b").empty());
  EXPECT_TRUE(LocalizationTable::Parse("").empty());
}

// These spaces take several bytes in UTF-8, so trimming must work on whole sequences. A no-break
// space is C2 A0; a C2 alone at the end is not one, stays in the cell and spoils the name.
TEST(LocalizationTable, UnicodeSpacesAroundAHeaderCellAreWhiteSpaceToo) {
  const struct {
    std::string cell;
    std::optional<SystemLanguage> language;
  } cases[] = {
      {"\u00A0English\u00A0", SystemLanguage::English},       // no-break space
      {"\u2003French\u3000", SystemLanguage::French},         // em space, ideographic space
      {"\u2028 German\u0085\r", SystemLanguage::German},     // line separator, next line
      {"\u202F14\u205F", SystemLanguage::French},             // narrow no-break, medium mathematical space
      {"\u200BEnglish", std::nullopt},                         // a zero-width space is no white space
      {"Eng\u00A0lish", std::nullopt},                         // only around the cell
      {"English\xC2", std::nullopt},                           // a broken sequence is kept
  };
  for (const auto& c : cases) {
    const auto languages = LocalizationTable::Parse("Key," + c.cell + "\nk,text");
    // The cell is the only candidate beside Key, so an unrecognised name leaves no language at
    // all.
    if (!c.language) {
      EXPECT_TRUE(languages.empty()) << c.cell;
      continue;
    }
    ASSERT_EQ(languages.size(), 1u) << c.cell;
    EXPECT_EQ(languages[0].language, *c.language) << c.cell;
  }
}

TEST(LocalizationTable, ARowShortOfAColumnIsSkippedByThatLanguageShiftingItsLaterIds) {
  const auto languages = LocalizationTable::Parse("Key,English,French\nk1,one,un\nk2,two\nk3,three,trois");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "one", "two", "three"}));
  // Row k2 has no third cell, so trois moves up to id 2 while three keeps id 3 in English.
  EXPECT_EQ(languages[1].texts, (Texts{"French", "un", "trois"}));
}

TEST(LocalizationTable, EmptyRowsGiveEmptyTextsOnlyToColumnZero) {
  const auto languages = LocalizationTable::Parse("English,French\n\nhello,bonjour\n");
  ASSERT_EQ(languages.size(), 2u);
  // An empty line splits into one empty cell. Column 0 therefore gets an empty text for the blank
  // line and another for what follows the final line feed, and column 1 gets neither.
  EXPECT_EQ(languages[0].texts, (Texts{"English", "", "hello", ""}));
  EXPECT_EQ(languages[1].texts, (Texts{"French", "bonjour"}));
}

TEST(LocalizationTable, CarriageReturnsStayInTheLastCellButTheHeaderIsStillRecognised) {
  const auto languages = LocalizationTable::Parse("Key,English,French\r\nk,yes,oui\r\n");
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].texts, (Texts{"English", "yes"}));
  // The carriage return is ignored when the header is matched, but text 0 is the raw cell and
  // keeps it.
  EXPECT_EQ(languages[1].texts, (Texts{"French\r", "oui\r"}));
}

TEST(LocalizationTable, NothingIsQuotedOrTrimmedAndAByteOrderMarkIsNoPartOfTheFirstCell) {
  // The literal is split after the mark because E is a hex digit and would otherwise be read as
  // part of the last escape.
  const auto languages = LocalizationTable::Parse("\xEF\xBB\xBF" "English,Key\n\"a, b\", c ");
  ASSERT_EQ(languages.size(), 1u);
  // Quotes do not protect a comma, so the first cell ends at it and keeps its opening quote.
  EXPECT_EQ(languages[0].texts, (Texts{"English", "\"a"}));
}

TEST(LocalizationTable, KeysGiveEachLanguagesIdOfTheirRow) {
  const auto ids = LocalizationTable::KeyIds("English,Key,French\none,k1,un\ntwo,k2\nthree,k3,trois\n,,\nx,k1,y");
  // The row with an empty key adds no entry and neither does the repeated k1, which leaves three.
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.at("k1"), (std::vector<int>{1, 1}));  // a key given twice keeps its first row
  // Minus one marks a language for which the row has no cell. French then gives its id 2 to the
  // next row, k3.
  EXPECT_EQ(ids.at("k2"), (std::vector<int>{2, -1}));
  EXPECT_EQ(ids.at("k3"), (std::vector<int>{3, 2}));
  EXPECT_TRUE(LocalizationTable::KeyIds("English,French\na,b").empty());
}

TEST(LocalizationTable, ProblemsNameTheLineOfWhatADesignerMustMend) {
  using Lines = std::vector<std::string>;
  // The final line feed leaves an empty last row, which must not be reported as a row without a
  // key.
  EXPECT_EQ(LocalizationTable::Problems("Key,English,French\na,one,un\nb,two,deux\n"), Lines{});
  EXPECT_EQ(LocalizationTable::Problems("Key,English,French\na,one,un\nb,two, deux\nc,3,trois, et quart"),
            (Lines{"line 4: 4 cells where the header has 3 (a text can hold no comma)"}));
  EXPECT_EQ(LocalizationTable::Problems("Key,English,French\na,one,un\na,two,\n,x,y"),
            (Lines{"line 3: the key \"a\" is already on line 2", "line 3: no French text", "line 4: no key"}));
  EXPECT_EQ(LocalizationTable::Problems("Key,English\r\na,one\r\n"),
            (Lines{"line 1: ends in a carriage return (save the file with plain line feeds)",
                   "line 2: ends in a carriage return (save the file with plain line feeds)"}));
  EXPECT_EQ(LocalizationTable::Problems("Id,Text\n"),
            (Lines{"line 1: the header names no language", "line 1: the header has no Key column"}));
}

// The part before the hyphen or underscore decides, whatever its case. Chinese needs more: its
// script or region picks the traditional or simplified form, and a bare zh stays general.
TEST(SystemLanguage, LocalesAsSystemsAndBrowsersWriteThemNameTheirLanguage) {
  const struct {
    const char* locale;
    std::optional<SystemLanguage> language;
  } cases[] = {
      {"fr", SystemLanguage::French},          {"fr_FR.UTF-8", SystemLanguage::French},
      {"de-AT", SystemLanguage::German},       {"de_DE.UTF-8@euro", SystemLanguage::German},
      {"ES_es", SystemLanguage::Spanish},      {"en_US", SystemLanguage::English},
      {"nb_NO", SystemLanguage::Norwegian},    {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
      {"zh_TW", SystemLanguage::ChineseTraditional}, {"zh-CN", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},         {"C", std::nullopt},
      {"POSIX", std::nullopt},                 {"", std::nullopt},
      {"xx_YY", std::nullopt},                 {"C.UTF-8", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
  // A code made for a language has to be read back as that same language, and the two Chinese
  // forms must not collapse into one.
  for (SystemLanguage language : {SystemLanguage::French, SystemLanguage::German, SystemLanguage::ChineseSimplified,
                                  SystemLanguage::ChineseTraditional, SystemLanguage::Hebrew})
    EXPECT_EQ(LanguageFromLocale(LanguageCode(language)), language) << LanguageCode(language);
  EXPECT_EQ(LanguageCode(SystemLanguage::Unknown), "");
}

}  // namespace
}  // namespace ZIDIV
