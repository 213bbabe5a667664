/*
 * Provides the stage for window tests: a UI screen whose canvas carries the game UI and the window
 * directory, plus windows that note how they were initialised. A test makes windows hidden, opens
 * them by id through the directory, and reads the results from the window, the window manager or
 * the recorded sounds.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowDirectory.h"
#include "platform/packages/windows/WindowManager.h"
#include "platform/packages/windows/WindowParameters.h"
#include "tests/platform/ui/UiTestScene.h"

namespace engine::testing {

// A window that records what the framework asked of it and can refuse to initialise.
class RecordingWindow : public Window {
 public:
  bool accept = true;
  int initializations = 0;
  WindowOpenMode lastMode = WindowOpenMode::Overlay;
  // Stays -1 until the first Initialize. After an opening without a "Reward" it reads 0, because
  // TryGet writes the default for an absent key.
  int lastReward = -1;

  bool Initialize(WindowOpenMode openMode, const WindowParameters& parameters,
                  std::function<void()> onRefreshed) override {
    Window::Initialize(openMode, parameters, std::move(onRefreshed));
    // Counted before the answer is given, so refused attempts are included.
    ++initializations;
    lastMode = openMode;
    parameters.TryGet("Reward", lastReward);
    return accept;
  }
  void ContentChanged() { NotifyRefreshed(); }
};

// The UI test screen with a game UI and a window directory on its canvas.
class WindowTestScene : public UiTestScene {
 protected:
  WindowTestScene() {
    ui_ = canvas().gameObject().AddComponent<GameUI>();
    canvas().gameObject().AddComponent<WindowDirectory>();
  }

  GameUI& ui() { return *ui_; }
  WindowManager& windows() { return world().service<WindowManager>(); }

  // A hidden full-screen window.
  RecordingWindow* MakeWindow(const std::string& id) {
    Image* image = MakeImage(id, {0, 0, 540, 960});
    auto* window = image->gameObject().AddComponent<RecordingWindow>();
    image->gameObject().SetActive(false);
    return window;
  }

  WindowDirectory::OpenResult Open(const std::string& id, WindowOpenMode mode = WindowOpenMode::Overlay,
                                   bool stack = false, bool animate = false, bool sound = false,
                                   const WindowParameters& parameters = {}) {
    // The directory takes sound before animate, the reverse of this helper's order; both are
    // bools, so a mix-up would compile silently.
    return WindowDirectory::Open(world(), id, "Test", mode, parameters, stack, sound, animate);
  }

  static std::shared_ptr<AudioClip> Clip(const std::string& name) {
    // 441 silent mono samples at 44100 Hz last 10 ms; tests tell clips apart by name.
    return AudioClip::Create(name, std::vector<float>(441, 0.f), 1, 44100);
  }
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> names;
    for (const PlayedSound& sound : world().service<AudioSystem>().recording()->played()) names.push_back(sound.clip);
    return names;
  }

 private:
  GameUI* ui_;
};

}  // namespace engine::testing
