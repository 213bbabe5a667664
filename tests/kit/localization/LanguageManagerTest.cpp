#include "kit/localization/LanguageManager.h"
#include "kit/localization/LocalizationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/AtomicFile.h"
#include "platform/core/Log.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class LanguageManagerTest : public testing_support::SceneFixture {
 protected:
  LanguageManager* MakeManager(std::string table) {
    engine::World::ConstructionScope scope(world());
    auto* manager = Make("LanguageManager")->AddComponent<LanguageManager>();
    manager->localizationText = std::move(table);
    return manager;
  }
};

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
  const auto languages = LocalizationTable::Parse(*table);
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
