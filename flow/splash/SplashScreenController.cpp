#include "flow/splash/SplashScreenController.h"

#include "platform/core/World.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"

void SplashScreenController::Start() {
  engine::LoadingSettings settings;
  settings.loadingScreen = m_splashLoadingScreen;
  settings.onLoadingStarted = [this](engine::LoadingSettings& s, engine::LoadingProgress& p,
                                     engine::LevelDescription& l) { return LoadingStarted(s, p, l); };
  if (!m_levelCollection || m_levelCollection->levels.empty()) return;
  world().service<engine::LevelLoading>().Load(m_levelCollection->At(0), std::move(settings));
}

engine::Routine SplashScreenController::LoadingStarted(engine::LoadingSettings&, engine::LoadingProgress&,
                                                       engine::LevelDescription&) {
  co_await engine::NextFrame{};
}
