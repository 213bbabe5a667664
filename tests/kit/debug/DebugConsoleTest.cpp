/*
 * Drives the hidden debug panel through taps and checks its labels, the live save record and the
 * save file together. Repeated taps in a screen corner open the panel, and its buttons then change
 * level and coins or clear the record. The console works on the static SaveManager::saveContainer,
 * which some tests set directly to reach a starting value. Each change is compared with the file
 * read back from disk, so a value changed only in memory doesn't pass.
 */
#include "kit/debug/DebugConsole.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kit/debug/DebugConsolePanel.h"
#include "kit/localization/LanguageManager.h"
#include "kit/save/SaveManager.h"
#include "platform/file/AtomicFile.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class DebugConsoleTest : public testing_support::SceneFixture {
 protected:
  DebugConsoleTest() {
    // The save and language managers are in place before the panel is created, since its buttons
    // save and its labels take their text from the table.
    Make("SaveManager")->AddComponent<SaveManager>();
    {
      engine::World::ConstructionScope scope(world());
      // A table that can't be read becomes an empty text, so the fixture still builds and the
      // label test is the one to notice.
      Make("LanguageManager")->AddComponent<LanguageManager>()->localizationText =
          engine::ReadWholeFile(world().app().contentPath() / "kit" / "localization.csv").value_or("");
    }
    engine::Instantiate(world(), *DebugConsolePanel::Prefab());
    // The panel stays hidden until enough presses, so the search has to take in inactive objects.
    console_ = world().FindObjectOfType<DebugConsole>(true);
    Step();
  }

  DebugConsole& console() { return *console_; }
  bool shown() const { return console_->gameObject().activeInHierarchy(); }
  std::string label(const engine::Ref<engine::Text>& text) const { return text ? text->text() : "no label"; }

  // Press and release fall in separate frames, so the input is seen down in one and up in the
  // next.
  void TapAt(engine::Vector2 at) {
    input().MovePointer(at);
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step();
  }
  void TapOpener() { TapAt({48, 912}); }  // the invisible top-left corner
  // A button of the shown panel, found by name and tapped at its middle.
  void Tap(const std::string& button) {
    engine::GameObject* object = world().Find(button);
    // A failed assertion leaves this helper, not the calling test, so the name is printed to tell
    // which button was missing.
    ASSERT_NE(object, nullptr) << button;
    TapAt(engine::RectTransform::Of(*object).GetPixelRect().center());
  }
  // Loads the file anew on every call, so two checks around a tap see two states of the disk.
  std::optional<SaveContainer> onDisk() const { return SaveContainer::Load(dataDir() / "Save.s"); }

 private:
  DebugConsole* console_ = nullptr;
};

TEST_F(DebugConsoleTest, TheEleventhPressShowsThePanelOnAFreshRecord) {
  ASSERT_NE(&console(), nullptr);
  for (int press = 0; press < 10; ++press) TapOpener();
  EXPECT_FALSE(shown());
  // Ten presses are counted and still not enough; the next one opens the panel.
  EXPECT_EQ(console().nbrOfDebugPresses, 10);
  TapOpener();
  ASSERT_TRUE(shown());
  EXPECT_EQ(label(console().levelText), "Level 1");
  EXPECT_EQ(label(console().coinsText), "Coins 0");

  Tap("Close");
  EXPECT_FALSE(shown());
  TapOpener();  // past ten, every press opens it again
  EXPECT_TRUE(shown());
  // Eleven presses and one more after closing make 12. The tap on Close isn't counted, and closing
  // doesn't start the count again.
  EXPECT_EQ(console().nbrOfDebugPresses, 12);
}

TEST_F(DebugConsoleTest, ButtonsStepTheLevelAndCoinsAndSaveAtOnce) {
  for (int press = 0; press < 11; ++press) TapOpener();
  Tap("NextLevel");
  Tap("NextLevel");
  Tap("AddCoins");
  EXPECT_EQ(label(console().levelText), "Level 3");
  EXPECT_EQ(label(console().coinsText), "Coins 100");
  ASSERT_TRUE(onDisk().has_value());  // forced: written inside the first ten seconds too
  EXPECT_EQ(onDisk()->progression.level, 3);
  EXPECT_EQ(onDisk()->progression.coins, 100);
  Tap("PreviousLevel");
  Tap("RemoveCoins");
  // The first removal brings 100 down to 0, and the second is held there instead of giving -100.
  Tap("RemoveCoins");
  EXPECT_EQ(label(console().levelText), "Level 2");
  EXPECT_EQ(label(console().coinsText), "Coins 0");
  EXPECT_EQ(onDisk()->progression.coins, 0);
}

TEST_F(DebugConsoleTest, ThePreviousLevelOfLevelOneIsLevelOneStillSaved) {
  // Called without opening the panel. The level has nowhere to go, yet a file must still appear.
  console().SetNextLevel(false);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 1);
  ASSERT_TRUE(onDisk().has_value());
  EXPECT_EQ(onDisk()->progression.level, 1);
}

TEST_F(DebugConsoleTest, CoinsNeverGoBelowZeroNorWrapRound) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // 40 - 100 would be -60 and is held at 0, and kMax - 5 + 100 stops at kMax instead of wrapping.
  // Three billion doesn't fit in 32 bits, so the amount must stay 64-bit all the way to the file.
  // From -20, adding 5 gives -15, which is raised to 0 as well.
  const struct {
    std::int64_t before, added, after;
  } cases[] = {
      {40, -100, 0},   {400, -100, 300}, {0, 3'000'000'000LL, 3'000'000'000LL},
      {kMax - 5, 100, kMax}, {0, std::numeric_limits<std::int64_t>::min(), 0}, {-20, 5, 0},
  };
  for (const auto& c : cases) {
    SaveManager::saveContainer.progression.coins = c.before;
    console().AddCoins(c.added);
    EXPECT_EQ(SaveManager::saveContainer.progression.coins, c.after) << c.before << " + " << c.added;
    EXPECT_EQ(onDisk()->progression.coins, c.after);
  }
}

TEST_F(DebugConsoleTest, ClearSaveShowsAndWritesTheFreshRecord) {
  for (int press = 0; press < 11; ++press) TapOpener();
  // These values are set in memory without a save, so the labels and the file can be right only if
  // the clear resets the record and writes it.
  SaveManager::saveContainer.progression.level = 8;
  SaveManager::saveContainer.progression.coins = 500;
  SaveManager::saveContainer.isFirstLaunch = false;
  Tap("ClearSave");
  EXPECT_EQ(label(console().levelText), "Level 1");
  EXPECT_EQ(label(console().coinsText), "Coins 0");
  ASSERT_TRUE(onDisk().has_value());
  EXPECT_TRUE(onDisk()->isFirstLaunch);
  EXPECT_EQ(onDisk()->progression.level, 1);
  EXPECT_EQ(onDisk()->progression.coins, 0);
}

TEST_F(DebugConsoleTest, ButtonLabelsComeFromTheKitsTable) {
  for (int press = 0; press < 11; ++press) TapOpener();
  Step();  // the labels' first frame
  const std::pair<const char*, const char*> labels[] = {
      {"Title", "DEBUG CONSOLE"},      {"NextLevel", "NEXT LEVEL"}, {"PreviousLevel", "PREVIOUS LEVEL"},
      {"AddCoins", "+100 COINS"},      {"RemoveCoins", "-100 COINS"}, {"ClearSave", "CLEAR SAVE"},
      {"Close", "CLOSE"},
  };
  for (const auto& [name, text] : labels) {
    engine::GameObject* object = world().Find(name);
    ASSERT_NE(object, nullptr) << name;
    // The name belongs to the button or title object, and the text may sit on a child of it.
    auto* widget = object->GetComponentInChildren<engine::Text>();
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(widget->text(), text) << name;
  }
}

}  // namespace
}  // namespace ZIDIV
