/*
 * Sets up a repeatable crowd scene and steps it frame by frame. The constructor prepares a content
 * folder and a one-level configuration, Load puts that level into the loaded scene and starts its
 * wave, and Walk advances the session. LaunchBullets needs the loaded scene, and each call adds
 * sixty more bullets for Walk to relaunch; without it Walk just runs frames.
 */
#include "bench/CrowdLevel.h"
#include "bench/ScratchFolder.h"

#include <chrono>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/scenes/Prefabs.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Bullet.h"
#include "combat/weapon/Weapon.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace bench {

namespace fs = std::filesystem;

fs::path CrowdContent(int agents) {
  const fs::path from = engine::Application::DefaultContentPath();
  const fs::path to = ScratchFolder(("content-" + std::to_string(agents)).c_str());
  fs::copy(from, to, fs::copy_options::recursive);
  nlohmann::json game;
  {
    std::ifstream in(to / "game.json");
    in >> game;
  }
  // Only ever raises the limit. The key must already hold a number, or get throws.
  game["navigation"]["maxAgents"] = std::max(agents, game["navigation"]["maxAgents"].get<int>());
  std::ofstream(to / "game.json") << game.dump(1);
  return to;
}

CrowdLevel::CrowdLevel(int zombies, bool bot) : zombies_(zombies) {
  engine::Log::SetQuiet(true);
  RunnerOptions o;
  o.headless = true;
  o.bot = bot;
  o.seed = 5;
  o.flow = false;  // the combat alone: the session's hooks stand in for the flow's menus
  // Every construction empties this same folder, so two CrowdLevels should not be alive at once.
  o.dataDir = ScratchFolder("crowd").string();
  o.contentDir = CrowdContent(zombies).string();
  session_ = std::make_unique<GameSession>(o);
  // A copy, so the session's own configuration keeps its levels. Being declared before session_,
  // it is destroyed after it.
  crowd_ = session_->config();
  GameConfig::Wave wave{{0, 1, 12}, {}};
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zombies))));
  for (int i = 0; i < zombies; ++i) {
    // The grid spans x -9 to 9 and z 8 to 24: 1,000 zombies give side 32 and steps of 18 / 31,
    // about 0.58. A single zombie has side 1, where max avoids dividing by zero.
    const float x = -9.f + 18.f * static_cast<float>(i % side) / static_cast<float>(std::max(1, side - 1));
    const float z = 8.f + 16.f * static_cast<float>(i / side) / static_cast<float>(std::max(1, side - 1));
    wave.zombies.push_back({"walker", x, z});
  }
  crowd_.levels = {{"Crowd", 100, {wave}}};
}

double CrowdLevel::Load() {
  engine::World& world = session_->world();
  const auto start = std::chrono::steady_clock::now();
  world.service<engine::SceneManager>().LoadNow("game");
  // The level manager comes with the scene, and the next frame builds from this list, so the swap
  // must sit between the two.
  session_->scene().levelManager->levels = prefabs::Levels(crowd_, session_->assets());
  session_->Frame();  // the level manager instantiates its level
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  session_->scene().weapon->OnInGameEnter();
  session_->scene().levelManager->currentLevelInstance->OnInGameEnter();
  return seconds;
}

void CrowdLevel::LaunchBullets() {
  auto prefab = prefabs::Bullet(session_->config(), session_->assets());
  for (int i = 0; i < 60; ++i) {
    engine::GameObject* b = engine::Instantiate(session_->world(), *prefab, {-6.f + 0.2f * static_cast<float>(i), 2.f, -6.f},
                                                engine::Quaternion::Euler(-90, 0, 0));
    bullets_.push_back(b->GetComponent<Bullet>());
    bullets_.back()->Shoot();
  }
}

void CrowdLevel::Walk(int frames) {
  for (int i = 0; i < frames; ++i) {
    for (Bullet* b : bullets_) {
      // Relaunching before the frame runs keeps the number of bullets in flight steady; each keeps
      // its current x.
      if (!b->gameObject().activeSelf() || b->transform().position().y > 60.f) {
        b->gameObject().SetActive(true);
        b->transform().SetPosition({b->transform().position().x, 2.f, -6.f});
        b->Shoot();
      }
    }
    session_->Frame();
  }
}

}  // namespace bench
