/*
 * Checks how the manager serves texts from a comma-separated table by id or key, picks its start
 * language, and stores and announces a change. The static calls are answered by the manager made
 * last, so a test builds its own through MakeManager before it reads. The chosen language is kept
 * in the world's preferences, and that is how it reaches a later manager or another world.
 */
#include "kit/localization/LanguageManager.h"
#include "kit/localization/LocalizationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class LanguageManagerTest : public testing_support::SceneFixture {
 protected:
  // Tests read texts right after this returns, with no step between, so the table has to be in
  // place by the time the scope closes.
  LanguageManager* MakeManager(std::string table) {
    engine::World::ConstructionScope scope(world());
    auto* manager = Make("LanguageManager")->AddComponent<LanguageManager>();
    manager->localizationText = std::move(table);
    return manager;
  }
};

TEST_F(LanguageManagerTest, GetTextServesTheFirstLanguageColumn) {
  MakeManager("English,Key,French\nfirst,k1,premier\nsecond,k2,second");
  // Id 0 is the header cell itself, so the language answers with its own name.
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
  // The capture spans both managers. This message comes from the first table, where English has
  // ids 0 and 1 and nothing at 2.
  EXPECT_TRUE(log.Contains("English has no text 2")) << log.text();
}

TEST_F(LanguageManagerTest, ALaterManagerReplacesTheTableAndAGoneOneServesNothing) {
  MakeManager("English\none");
  LanguageManager* second = MakeManager("French\nun");
  EXPECT_EQ(LanguageManager::GetText(1), "un");
  // The first manager is still in the world, yet it does not take over again when the second has
  // gone.
  world().Destroy(&second->gameObject());
  Step();
  engine::LogCapture log;
  EXPECT_EQ(LanguageManager::GetText(1), "");
}

TEST_F(LanguageManagerTest, TheKitsTableIsSoundInEnglishFrenchSpanishAndGerman) {
  const auto table = engine::ReadWholeFile(world().app().contentPath() / "kit" / "localization.csv");
  ASSERT_TRUE(table.has_value()) << world().app().contentPath();
  EXPECT_EQ(LocalizationTable::Problems(*table), std::vector<std::string>{});
  const auto languages = LocalizationTable::Parse(*table);
  std::vector<SystemLanguage> found;
  for (const auto& language : languages) found.push_back(language.language);
  // The order counts as much as the set, because the first column is the one other languages fall
  // back to.
  EXPECT_EQ(found, (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::French,
                                                SystemLanguage::Spanish, SystemLanguage::German}));
  MakeManager(*table);
  EXPECT_EQ(LanguageManager::GetText(1), "TAP TO PLAY");
  EXPECT_EQ(LanguageManager::GetText("tap_to_play", SystemLanguage::German), "TIPPEN ZUM SPIELEN");
  // The debug console asks for its labels by id: those rows stay where they are.
  EXPECT_EQ(LanguageManager::GetText(29), "CLOSE");
}

TEST_F(LanguageManagerTest, TextsByKeyFallBackToTheFirstLanguageAndShowAnUnknownKey) {
  // Row k2 stops before its French cell, so k3 is id 3 in English but id 2 in French. A lookup by
  // key has to use each language's own id.
  MakeManager("English,Key,French\nfirst,k1,premier\nsecond,k2\nthird,k3,troisième");
  EXPECT_EQ(LanguageManager::GetText("k3"), "third");
  EXPECT_EQ(LanguageManager::GetText("k3", SystemLanguage::French), "troisième");
  EXPECT_EQ(LanguageManager::GetText("k2", SystemLanguage::French), "second");  // the row misses French
  EXPECT_EQ(LanguageManager::GetText("k1", SystemLanguage::German), "first");   // not in the table
  engine::LogCapture log;
  EXPECT_EQ(LanguageManager::GetText("nope"), "nope");
  EXPECT_TRUE(log.Contains("no text \"nope\"")) << log.text();
}

TEST_F(LanguageManagerTest, FormatFillsNumberedPlacesInAnyOrder) {
  MakeManager("Key,English,German\nscore,{0} of {1},{1}: {0} {2} {x} {\nopen,{,{");
  EXPECT_EQ(LanguageManager::Format("score", {"3", "5"}), "3 of 5");
  ASSERT_TRUE(LanguageManager::SetLanguage(SystemLanguage::German));
  // The two arguments fill {0} and {1} wherever they stand. {2} has no argument, {x} is no number
  // and the last brace is not closed, so these three stay as written.
  EXPECT_EQ(LanguageManager::Format("score", {"3", "5"}), "5: 3 {2} {x} {");
  EXPECT_EQ(LanguageManager::Format("open", {}), "{");
}

TEST_F(LanguageManagerTest, TheStartLanguageIsTheStoredChoiceElseTheSystemsElseTheFirstColumn) {
  const std::string table = "Key,English,French,German\nhi,hello,salut,hallo";
  struct Case {
    const char* stored;
    const char* system;
    const char* expected;
  } cases[] = {
      {"", "", "hello"},
      {"", "fr_FR.UTF-8", "salut"},
      {"", "pt_BR", "hello"},  // not in the table
      {"de", "fr_FR.UTF-8", "hallo"},
      {"it", "fr-FR", "salut"},  // a choice the table lost gives way to the system's
  };
  for (const Case& c : cases) {
    // The cases share one world, so a choice left from the case before would win over the next
    // locale.
    world().prefs().DeleteAll();
    if (*c.stored) world().prefs().SetString("Language", c.stored);
    world().app().SetSystemLocale(c.system);
    MakeManager(table);
    EXPECT_EQ(LanguageManager::GetText("hi"), c.expected) << c.stored << " / " << c.system;
  }
}

TEST_F(LanguageManagerTest, SetLanguageStoresTheChoiceAndTellsTheListeners) {
  MakeManager("Key,English,Spanish\nhi,hello,hola");
  int told = 0;
  // The event is static and outlives the test, while the lambda holds a reference to told. The
  // subscription is declared after the counter, so it is destroyed first and no late call can
  // reach a dead variable.
  auto watch = LanguageManager::OnLanguageChanged.SubscribeScoped([&] { ++told; });
  EXPECT_FALSE(LanguageManager::SetLanguage(SystemLanguage::German));
  EXPECT_EQ(told, 0);
  // A refused language must leave no trace, or the next start would read a choice the table cannot
  // serve.
  EXPECT_FALSE(world().prefs().HasKey("Language"));
  ASSERT_TRUE(LanguageManager::SetLanguage(SystemLanguage::Spanish));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::Spanish);
  EXPECT_EQ(LanguageManager::GetText("hi"), "hola");
  EXPECT_EQ(world().prefs().GetString("Language"), "es");
  EXPECT_EQ(LanguageManager::Languages(), (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Spanish}));
  ASSERT_TRUE(LanguageManager::SetNextLanguage());  // after the last, the first
  EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(world().prefs().GetString("Language"), "en");
}

TEST_F(LanguageManagerTest, TheChoiceSurvivesARestart) {
  {
    // Both worlds use the fixture's data directory, which lets the second find what the first has
    // saved.
    engine::World first(engine::WorldSettings{dataDir(), {}, 1});
    {
      engine::World::ConstructionScope scope(first);
      first.CreateGameObject("LanguageManager")->AddComponent<LanguageManager>()->localizationText =
          "Key,English,French\nhi,hello,salut";
    }
    ASSERT_TRUE(LanguageManager::SetLanguage(SystemLanguage::French));
    // Saved explicitly, so the test does not depend on what closing the world writes.
    first.prefs().Save();
  }
  MakeManager("Key,English,French\nhi,hello,salut");
  EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::French);
}

}  // namespace
}  // namespace ZIDIV
