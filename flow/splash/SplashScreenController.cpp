#include "flow/splash/SplashScreenController.h"

#include "flow/analytics/EventsManager.h"
#include "platform/core/World.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/prefs/PreferenceStore.h"

void SplashScreenController::Start() {
  engine::LoadingSettings settings;
  settings.loadingScreen = m_splashLoadingScreen;
  settings.onLoadingStarted = [this](engine::LoadingSettings& s, engine::LoadingProgress& p,
                                     engine::LevelDescription& l) { return LoadingStarted(s, p, l); };
  if (!m_levelCollection || m_levelCollection->levels.empty()) return;
  // The level the player has reached, by the level layout's own rule, so
  // that the reward, the win window and the analytics speak of the level played.
  const int count = static_cast<int>(m_levelCollection->levels.size());
  const int stored = world().prefs().GetInt(EventsManager::kLevelKey, 0);
  world().service<engine::LevelLoading>().Load(m_levelCollection->At(((stored % count) + count) % count), std::move(settings));
}

engine::Routine SplashScreenController::LoadingStarted(engine::LoadingSettings&, engine::LoadingProgress&,
                                                       engine::LevelDescription&) {
  co_await engine::NextFrame{};
}
