// Takes the screenshots the docs show, in a 540 x 960 window (a virtual
// display does): the menu, play in the middle of a wave, a part blowing
// up, the win window and the shop. Same seed, same pictures.
//
//   tests/window/with_display.sh build/release/app/docs_screenshots docs/

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/runner/GameSession.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/backend/FramebufferCapture.h"
#include "platform/ui/RectTransform.h"

namespace {

std::string State(engine::World& world) {
  auto* manager = world.FindObjectOfType<engine::StateMachineManager>();
  engine::StateMachine* m = manager ? manager->machine() : nullptr;
  return m && m->currentState() ? m->currentState()->name() : "";
}

class Shooter {
 public:
  Shooter(GameSession& session, engine::WindowedApp& app, std::filesystem::path folder)
      : session_(session), app_(app), folder_(std::move(folder)) {}

  // Frames until `done` (or the limit), the bot playing if asked.
  void Run(const std::function<bool()>& done, int limit, bool bot) {
    for (int i = 0; i < limit && !done(); ++i) {
      if (bot) session_.ActBot();
      app_.Frame(1.f / 60.f);
    }
  }
  bool Shoot(const char* name) {
    app_.RequestCapture();
    app_.Frame(1.f / 60.f);
    std::string error;
    const std::filesystem::path file = folder_ / name;
    if (!engine::FramebufferCapture::WritePng(app_.lastCapture(), file, &error)) {
      std::fprintf(stderr, "docs_screenshots: %s: %s\n", file.string().c_str(), error.c_str());
      return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
  }
  void Tap(engine::Vector2 at) {
    session_.world().input().SetPointer(at, true);
    app_.Frame(1.f / 60.f);
    session_.world().input().SetPointer(at, false);
    app_.Frame(1.f / 60.f);
  }

 private:
  GameSession& session_;
  engine::WindowedApp& app_;
  std::filesystem::path folder_;
};

}  // namespace

// One run of the game in a window, from a fresh data folder.
int Session(const std::filesystem::path& folder, const std::function<bool(GameSession&, Shooter&)>& shots) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("za_docs_" + std::to_string(::getpid()));
  bool ok = false;
  {
    RunnerOptions options;
    options.seed = 5;
    options.dataDir = data.string();
    GameSession session(options);
    session.world().prefs().SetInt("MoneyData_Value", 400);  // enough for the shop to offer something
    session.StartFlowOnly();
    engine::WindowedApp app(session.world());
    std::string error;
    if (!app.Open(&error)) {
      std::fprintf(stderr, "docs_screenshots: no window (%s)\n", error.c_str());
      return 1;
    }
    Shooter shooter(session, app, folder);
    engine::World& world = session.world();
    shooter.Run([&] { return State(world) == "Menu"; }, 600, false);
    shooter.Run([] { return false; }, 50, false);
    ok = shots(session, shooter);
  }
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "docs";
  setenv("ALSOFT_DRIVERS", "null", 0);
  engine::Log::SetQuiet(true);
  int code = Session(folder, [](GameSession& session, Shooter& shooter) {
    engine::World& world = session.world();
    bool ok = shooter.Shoot("menu.png");
    shooter.Tap({270, 200});
    shooter.Run([] { return false; }, 150, true);
    ok &= shooter.Shoot("mid-wave.png");
    // The next part to blow up, a few frames on while its fire is at its widest.
    auto& trace = world.service<engine::EventTrace>();
    trace.SetCounting(true);
    const int before = trace.count("part_exploded");
    shooter.Run([&] { return trace.count("part_exploded") > before; }, 600, true);
    shooter.Run([] { return false; }, 5, true);
    ok &= shooter.Shoot("explosion.png");
    shooter.Run([&] { return State(world) == "Win"; }, 60 * 120, true);
    shooter.Run([] { return false; }, 40, false);
    return ok && shooter.Shoot("win.png");
  });
  code |= Session(folder, [](GameSession& session, Shooter& shooter) {
    engine::GameObject* shop = session.world().Find("ShopButton");
    if (!shop) return false;
    shooter.Tap(shop->GetComponent<engine::RectTransform>()->GetPixelRect().center());
    shooter.Run([] { return false; }, 40, false);
    return shooter.Shoot("shop.png");
  });
  return code;
}
