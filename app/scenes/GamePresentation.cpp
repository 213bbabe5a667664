#include "app/scenes/GamePresentation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/UiBuild.h"
#include "kit/localization/LanguageClient.h"
#include "flow/game/GameController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Random.h"
#include "platform/packages/ads/AdsService.h"
#include "platform/packages/ads/LocalAdsSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// One-shots on the game's events; the options' sound and music switches
// (which the game controller keeps) mute and unmute them. Hits, explosions
// and deaths each take a slightly different pitch, so a burst of them does
// not grate; the music sits well under the effects.
class GameAudio : public engine::Behaviour {
 public:
  static constexpr float kMusicVolume = 0.2f;
  static constexpr float kPitchSpread = 0.08f;  // either way of 1
  static constexpr int kVariedVoices = 6;

  void Awake() override {
    auto& audio = world().service<engine::AudioSystem>();
    for (const char* name : {"shot", "hit", "explosion", "death", "bill", "button", "toggle", "music"})
      clips_[name] = audio.LoadClip(std::string("sounds/") + name + ".wav");
    effects_ = gameObject().AddComponent<engine::AudioSource>();
    // A source's pitch is every voice's on it: varied sounds take turns on sources of their own.
    for (int i = 0; i < kVariedVoices; ++i) varied_.push_back(gameObject().AddComponent<engine::AudioSource>());
    music_ = world().CreateGameObject("Music", &transform())->AddComponent<engine::AudioSource>();
    music_->SetClip(clips_["music"]);
    music_->SetLoop(true);
    music_->SetVolume(kMusicVolume);
    struct Sound {
      const char* clip;
      float volume;
      bool varied;
    };
    static const std::map<std::string, Sound, std::less<>> kSounds = {
        {"shot", {"shot", 0.35f, false}},         {"part_damaged", {"hit", 0.55f, true}},
        {"part_exploded", {"explosion", 0.85f, true}}, {"zombie_died", {"death", 0.9f, true}},
        {"money", {"bill", 0.4f, false}},         {"button_clicked", {"button", 0.8f, false}}};
    events_ = world().service<engine::EventTrace>().recorded.SubscribeScoped([this](std::string_view event) {
      auto it = kSounds.find(event);
      if (it == kSounds.end()) return;
      // A clip that did not load was reported once, at load: no line a shot.
      const auto& clip = clips_[it->second.clip];
      if (!clip) return;
      engine::AudioSource* source = effects_;
      if (it->second.varied) {
        source = varied_[next_++ % varied_.size()];
        source->SetPitch(1.f + pitch_.Range(-kPitchSpread, kPitchSpread));
      }
      source->PlayOneShot(clip, it->second.volume);
    });
  }

  void Start() override { music_->Play(); }

  void Update() override {
    GameController* controller = GameController::Instance(world());
    if (!controller) return;
    effects_->SetMute(!controller->m_dummySoundState);
    for (engine::AudioSource* source : varied_) source->SetMute(!controller->m_dummySoundState);
    music_->SetMute(!controller->m_dummyMusicState);
  }

 private:
  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
  engine::AudioSource* effects_ = nullptr;
  std::vector<engine::AudioSource*> varied_;
  std::size_t next_ = 0;
  engine::Random pitch_{7};  // its own: the sounds draw nothing from the game's numbers
  engine::AudioSource* music_ = nullptr;
  engine::ScopedSubscription events_;
};

// Draws the local ad backend's state: the banner strip at the bottom and the
// full-screen overlay of an interstitial or a rewarded video.
class AdsView : public engine::Behaviour {
 public:
  engine::Image* banner = nullptr;
  engine::GameObject* overlay = nullptr;
  ZIDIV::LanguageClient* overlayText = nullptr;

  void LateUpdate() override {
    engine::LocalAdsSdk* ads = world().service<engine::AdsService>().local();
    const bool showBanner = ads && ads->banner().visible;
    banner->gameObject().SetActive(showBanner);
    if (showBanner) banner->rectTransform().SetSizeDelta({0, ads->banner().height});
    const bool showOverlay = ads && ads->overlay().visible;
    overlay->SetActive(showOverlay);
    if (showOverlay) {
      const int seconds = static_cast<int>(ads->overlay().remaining + 0.99f);
      if (seconds != shownSeconds_) overlayText->SetArguments({std::to_string(seconds)});
      shownSeconds_ = seconds;
    }
  }

 private:
  int shownSeconds_ = -1;
};

}  // namespace

void AddGamePresentation(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Presentation");
  world.DontDestroyOnLoad(root);
  root->AddComponent<GameAudio>();

  uibuild::Canvas(*root, 900);  // ads sit over the game
  auto* view = root->AddComponent<AdsView>();
  // The banner runs along the bottom of the safe area, the whole width.
  view->banner =
      uibuild::Panel("Banner", uibuild::SafeArea(root->transform()), {0, 0, 540, 50}, {0.12f, 0.12f, 0.14f, 0.95f});
  engine::RectTransform& strip = view->banner->rectTransform();
  strip.SetAnchors({0, 0}, {1, 0});
  strip.SetSizeDelta({0, 50});
  engine::Text* bannerText = uibuild::LocalLabel("BannerText", view->banner->transform(), {0, 0, 540, 50}, "ad_banner",
                                                 22, {0.8f, 0.8f, 0.8f, 1});
  engine::RectTransform& line = bannerText->rectTransform();
  line.SetAnchors({0, 0}, {1, 1});
  line.SetSizeDelta({0, 0});
  line.SetAnchoredPosition({0, 0});
  view->overlay = uibuild::Stretch("AdOverlay", root->transform());
  auto* shade = view->overlay->AddComponent<engine::Image>();
  shade->SetColor({0.05f, 0.05f, 0.08f, 0.97f});
  engine::Text* overlayText =
      uibuild::Label("AdText", uibuild::Frame(view->overlay->transform()), {20, 380, 500, 200}, "", 40);
  view->overlayText = uibuild::Localise(*overlayText, "ad_overlay");
  view->overlayText->isReplaceUnderscores = true;
  view->banner->gameObject().SetActive(false);
  view->overlay->SetActive(false);
}
