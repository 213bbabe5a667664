/*
 * Opens the game's windows through GameWindowDirectory and checks what they show, which callbacks
 * their controls run and when an opening is refused. The fixture's open helpers pass callbacks
 * that write to counters and lists, so a test opens a window, lets it settle, taps a control and
 * compares the record. The scene, its levels and the tap helpers come from the base fixture.
 * Refusals differ in what comes back: a missing callback or a window already open still gives the
 * window found, while a scene without the game UI gives null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/windows/UiAnalytics.h"
#include "tests/flow/game/GameFlowScene.h"

namespace flow_testing {
namespace {

class GameWindowsTest : public GameFlowScene {
 protected:
  GameWindowsTest() { StartAt(level1_); }

  // Gives back what the directory returns, which is null once the game UI is gone.
  engine::Window* OpenResult(bool win, const GameLevelInfo* level) {
    return GameWindowDirectory::OpenEndGameWindow(world(), win, level, [this] { ++buttonClicks_; });
  }
  engine::Window* OpenOptions(bool sound, bool music) {
    return GameWindowDirectory::OpenOptionsWindow(
        world(), sound, music, [this](bool on) { soundCalls_.push_back(on); },
        [this](bool on) { musicCalls_.push_back(on); });
  }

  int buttonClicks_ = 0;
  // One entry for each callback, in call order, holding the state the toggle changed to.
  std::vector<bool> soundCalls_;
  std::vector<bool> musicCalls_;
};

TEST_F(GameWindowsTest, AWinWindowShowsTheRewardAndItsButtonCallsBack) {
  engine::Window* window = OpenResult(true, level1_.get());
  ASSERT_EQ(window, winWindow());
  EXPECT_TRUE(window->isOpen());
  EXPECT_EQ(window->openMode(), engine::WindowOpenMode::Single);
  EXPECT_EQ(window->sourceForAnalytics(), "Gameplay");
  EXPECT_TRUE(winWindow()->m_rewardsParent->activeSelf());
  EXPECT_EQ(winWindow()->m_rewardsLabel->text(), "+100");
  Settle();
  // The second tap shows that the button isn't used up by the first: two taps, two calls.
  Tap(kResultButton);
  Tap(kResultButton);
  EXPECT_EQ(buttonClicks_, 2);
  EXPECT_TRUE(window->isOpen()) << "the button leaves the window open";
}

TEST_F(GameWindowsTest, ARewardOfZeroOrALossHidesTheRewardGroup) {
  GameLevelInfo free;
  // A level is given, yet its reward of 0 counts as nothing to show.
  free.m_coinsReward = 0;
  OpenResult(true, &free);
  EXPECT_TRUE(winWindow()->isOpen());
  EXPECT_FALSE(winWindow()->m_rewardsParent->activeSelf());

  // Switched on by hand, so the group can be found hidden below only if the opening hides it.
  loseWindow()->m_rewardsParent->SetActive(true);
  engine::Window* lose = OpenResult(false, level2_.get());
  ASSERT_EQ(lose, loseWindow());
  EXPECT_TRUE(lose->isOpen());
  EXPECT_FALSE(winWindow()->isOpen()) << "a result window opens alone";
  EXPECT_FALSE(loseWindow()->m_rewardsParent->activeSelf()) << "the lose window has no reward to show";
}

TEST_F(GameWindowsTest, AResultWindowWithoutARewardGroupOrLabelStillOpensAndWorks) {
  struct Case {
    const char* name;
    bool keepGroup;
  };
  // The order matters: neither reference is restored, so the second pass also runs without the
  // label. Were the group dropped first, the next pass would read a null group from the window.
  for (const Case c : {Case{"no label", true}, Case{"no group", false}}) {
    EndGameWindow& window = *winWindow();
    engine::GameObject* group = window.m_rewardsParent;
    // Hidden before the opening, so a group found active afterwards would mean that the window had
    // touched it. The local pointer still reaches the object when the window's own reference is
    // cleared.
    group->SetActive(false);
    if (c.keepGroup) window.m_rewardsLabel = nullptr;
    else window.m_rewardsParent = nullptr;
    buttonClicks_ = 0;
    ASSERT_TRUE(OpenResult(true, level2_.get())->isOpen()) << c.name;
    EXPECT_FALSE(group->activeSelf()) << c.name << ": the group is left alone";
    Settle();
    Tap(kResultButton);
    EXPECT_EQ(buttonClicks_, 1) << c.name;
    // The next pass needs a closed window, since opening one that is open is refused and would
    // keep the old callback.
    window.Close(engine::WindowCloseMode::NotUserControlled, false);
  }
}

TEST_F(GameWindowsTest, AResultWindowWithoutACallbackDoesNotOpen) {
  engine::LogCapture log;
  engine::Window* window = GameWindowDirectory::OpenEndGameWindow(world(), true, level1_.get(), nullptr);
  EXPECT_EQ(window, winWindow()) << "the window found is given back";
  EXPECT_FALSE(window->isOpen());
  // A single missing callback logs twice, once for the parameter and once for the failed
  // initialisation.
  EXPECT_EQ(log.errors(), 2) << "the parameter left out, and the window that did not initialise";
}

TEST_F(GameWindowsTest, TheOptionsWindowTakesItsStateWithoutCallingBack) {
  engine::Window* window = OpenOptions(false, true);
  ASSERT_EQ(window, optionsWindow());
  EXPECT_TRUE(window->isOpen());
  // The options window is the one entry in the manager's stack, unlike the overlay shop, which
  // leaves it empty.
  EXPECT_EQ(world().service<engine::WindowManager>().windowStack(), (std::vector<engine::Window*>{window}));
  OptionsWindow& options = *optionsWindow();
  EXPECT_FALSE(options.m_soundToggle->isOn());
  EXPECT_TRUE(options.m_musicToggle->isOn());
  EXPECT_FALSE(options.m_soundOnImage->activeSelf());
  EXPECT_TRUE(options.m_soundOffImage->activeSelf());
  EXPECT_TRUE(options.m_musicOnImage->activeSelf());
  EXPECT_FALSE(options.m_musicOffImage->activeSelf());
  // Putting the toggles into their opening state must not count as a click, or opening the window
  // would report changes nobody made.
  EXPECT_TRUE(soundCalls_.empty());
  EXPECT_TRUE(musicCalls_.empty());
}

TEST_F(GameWindowsTest, EachToggleClickCallsBackOncePlaysTheSoundAndReports) {
  std::vector<std::string> clicks;
  // The three parts are joined into one string so that a single comparison checks both the ids and
  // the order of the clicks.
  world().service<engine::UiAnalytics>().buttonClicked.Subscribe([&clicks](const engine::UiAnalytics::ButtonClick& c) {
    clicks.push_back(c.buttonId + "|" + c.parentWindowId + "|" + c.objectName);
  });
  OpenOptions(true, true);
  Settle();
  // Cleared after the window has settled, so that what is compared later comes from the taps
  // alone.
  world().service<engine::AudioSystem>().recording()->Clear();

  Tap(kSoundToggle);
  EXPECT_EQ(soundCalls_, (std::vector<bool>{false}));
  EXPECT_FALSE(optionsWindow()->m_soundOnImage->activeSelf());
  EXPECT_TRUE(optionsWindow()->m_soundOffImage->activeSelf());
  Tap(kMusicToggle);
  Tap(kSoundToggle);
  // Sound starts on, so its two taps give false and then true. Music is tapped once in between and
  // gives a single false.
  EXPECT_EQ(soundCalls_, (std::vector<bool>{false, true}));
  EXPECT_EQ(musicCalls_, (std::vector<bool>{false}));
  // Three taps, three clips: the sound is the same whether a toggle goes on or off.
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>(3, "toggle")));
  EXPECT_EQ(clicks, (std::vector<std::string>{"SoundToggle|OptionsWindow|SoundToggle",
                                              "MusicToggle|OptionsWindow|MusicToggle",
                                              "SoundToggle|OptionsWindow|SoundToggle"}));
}

TEST_F(GameWindowsTest, ReopenedOptionsCallTheLatestCallbacks) {
  OpenOptions(true, true);
  // The window has to close first, because an open one refuses new callbacks.
  optionsWindow()->Close(engine::WindowCloseMode::UserControlled, false);
  std::vector<bool> latest;
  // The music callback does nothing but must be there, since an options window lacking one doesn't
  // open.
  GameWindowDirectory::OpenOptionsWindow(
      world(), true, true, [&latest](bool on) { latest.push_back(on); }, [](bool) {});
  Settle();
  Tap(kSoundToggle);
  EXPECT_TRUE(soundCalls_.empty());
  EXPECT_EQ(latest, (std::vector<bool>{false}));
}

TEST_F(GameWindowsTest, AnOptionsWindowWithoutACallbackDoesNotOpen) {
  engine::LogCapture log;
  // The sound callback is present, so one missing callback is enough to keep the window shut.
  engine::Window* window = GameWindowDirectory::OpenOptionsWindow(world(), true, true, [](bool) {}, nullptr);
  EXPECT_EQ(window, optionsWindow());
  EXPECT_FALSE(window->isOpen());
  EXPECT_TRUE(log.Contains("did not initialise"));
}

TEST_F(GameWindowsTest, OpeningAnOpenWindowGivesTheOpenWindow) {
  // A loss opens without any level, as there is no reward to read from one.
  engine::Window* first = OpenResult(false, nullptr);
  engine::LogCapture log;
  int otherClicks = 0;
  engine::Window* again = GameWindowDirectory::OpenEndGameWindow(world(), false, nullptr, [&] { ++otherClicks; });
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->isOpen());
  EXPECT_TRUE(log.Contains("open already"));
  Settle();
  // The tap has to reach the callback of the first opening, not the one passed to the refused
  // second.
  Tap(kResultButton);
  EXPECT_EQ(buttonClicks_, 1) << "the refused opening changed nothing";
  EXPECT_EQ(otherClicks, 0);
}

TEST_F(GameWindowsTest, TheShopWindowOpensAndClosesItsGallery) {
  engine::Window* shop = GameWindowDirectory::OpenShopWindow(world());
  ASSERT_EQ(shop, shopWindow());
  EXPECT_EQ(shop->openMode(), engine::WindowOpenMode::Overlay);
  EXPECT_EQ(shop->sourceForAnalytics(), "MainMenu");
  EXPECT_TRUE(shopWindow()->m_uiGallery->isOpen());
  EXPECT_EQ(shopWindow()->m_uiGallery->itemViews().size(), 2u);
  EXPECT_TRUE(world().service<engine::WindowManager>().windowStack().empty());
  // Closing the shop alone must close the gallery too; the test never closes the gallery itself.
  shop->Close(engine::WindowCloseMode::UserControlled, false);
  EXPECT_FALSE(shopWindow()->m_uiGallery->isOpen());
}

TEST_F(GameWindowsTest, WithoutTheGameUiNothingOpens) {
  world().Destroy(&Find<SkeletonGameUI>()->gameObject());
  Step();
  engine::LogCapture log;
  // Null here, not a closed window as with a missing callback, so a caller must check the result
  // before using it.
  EXPECT_EQ(GameWindowDirectory::OpenShopWindow(world()), nullptr);
  EXPECT_EQ(OpenOptions(true, true), nullptr);
  EXPECT_EQ(OpenResult(true, level1_.get()), nullptr);
}

}  // namespace
}  // namespace flow_testing
