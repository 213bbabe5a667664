/*
 * Checks which clips SoundManager plays for an effect name, and at what volume and pitch. The
 * static PlaySoundEffect works through SoundManager::Instance, looks the name up in the shared
 * settings and plays on the manager's audio source; a recording device notes the result. The sound
 * setting in the static save record is tested before that lookup. The last test covers which
 * manager holds Instance.
 */
#include "kit/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/save/SaveManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

// Gives a test one working manager with an empty effect list. The save record is reset at both
// ends because a test that turns sounds off would otherwise silence the next.
class SoundManagerTest : public testing_support::SceneFixture {
 protected:
  SoundManagerTest() {
    SaveManager::saveContainer = SaveContainer{};
    settings = std::make_shared<SoundSettings>();
    engine::GameObject* object = Make("Sounds");
    source = object->AddComponent<engine::AudioSource>();
    // Keeps the source from starting by itself, so what is recorded comes from the manager.
    source->SetPlayOnAwake(false);
    {
      engine::World::ConstructionScope scope(world());
      manager = object->AddComponent<SoundManager>();
      // The source and the settings are assigned while the construction scope is still open.
      manager->AuS_SoundsEffects = source;
      manager->soundSettings = settings;
    }
  }
  ~SoundManagerTest() override { SaveManager::saveContainer = SaveContainer{}; }

  // Effects can be added after the manager is made, since it uses the same settings object. The
  // clip is 4410 samples at 44100 Hz, a tenth of a second of sound.
  void List(std::string name, std::string clip, float volume = 1) {
    SoundEffect effect;
    effect.s_SoundEffectName = std::move(name);
    effect.Audio_Clip = engine::AudioClip::Create(std::move(clip), std::vector<float>(4410, 0.1f), 1, 44100);
    effect.volume = volume;
    settings->Li_SoundEffects.push_back(effect);
  }
  std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const engine::PlayedSound& sound : world().service<engine::AudioSystem>().recording()->played())
      clips.push_back(sound.clip);
    return clips;
  }
  // Needs at least one recorded sound, as back() on an empty list is undefined; check the count
  // first.
  const engine::PlayedSound& Last() { return world().service<engine::AudioSystem>().recording()->played().back(); }

  std::shared_ptr<SoundSettings> settings;
  engine::AudioSource* source = nullptr;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, EveryEffectOfTheNamePlaysAtItsVolumeOverWhatIsPlaying) {
  List("Button", "click", 0.5f);
  List("Coin", "coin");
  List("Button", "click2");
  // Plays both entries named Button in list order. The two calls after it match no entry and add
  // nothing.
  manager->PlaySoundUIButton();
  SoundManager::PlaySoundEffect("button");  // names match exactly
  SoundManager::PlaySoundEffect("Nothing");
  EXPECT_EQ(Played(), (std::vector<std::string>{"click", "click2"}));
  const auto& played = world().service<engine::AudioSystem>().recording()->played();
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_TRUE(played[0].oneShot && played[1].oneShot);
  // No frame has run since the clips started, so both still sound: the second did not cut off the
  // first.
  EXPECT_EQ(world().service<engine::AudioSystem>().recording()->playingCount(), 2);
}

TEST_F(SoundManagerTest, WithSoundsOffNothingPlaysAndNoNameIsLookedUp) {
  List("Button", "click");
  SaveManager::saveContainer.settings.isSoundsOn = false;
  SoundManager::PlaySoundEffect("Button");
  // Destruction takes effect with the following Step. After that a call that got as far as needing
  // a manager would leave a log message.
  world().Destroy(manager);
  Step();
  engine::LogCapture log;
  SoundManager::PlaySoundEffect("Button");  // not even the missing manager is noticed
  EXPECT_TRUE(log.text().empty()) << log.text();
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, APitchRangeLeavesTheSourcesOwnPitch) {
  List("Whoosh", "whoosh");
  settings->Li_SoundEffects.back().hasVariablePitch = true;
  settings->Li_SoundEffects.back().pitchMin = 0.8f;
  settings->Li_SoundEffects.back().pitchMax = 1.2f;
  // A value other than the default 1 and one the range could not be expected to hit by chance, so
  // finding 1.1 shows that the source's own pitch was used.
  source->SetPitch(1.1f);
  SoundManager::PlaySoundEffect("Whoosh");
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_FLOAT_EQ(Last().pitch, 1.1f);
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItselfAndTheFirstKeepsPlaying) {
  List("Button", "click");
  // Only the extra component goes, in the next Step; its object stays and can still be found
  // below.
  Make("Later")->AddComponent<SoundManager>();
  Step();
  EXPECT_EQ(SoundManager::Instance, manager);
  EXPECT_EQ(world().Find("Later")->GetComponent<SoundManager>(), nullptr);
  SoundManager::PlaySoundEffect("Button");
  EXPECT_EQ(Played().size(), 1u);
  // Removing the manager that holds Instance must clear it, or static calls would go through a
  // dangling pointer.
  world().Destroy(manager);
  Step();
  EXPECT_EQ(SoundManager::Instance, nullptr);
}

}  // namespace
}  // namespace ZIDIV
