#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/content/ContentError.h"
#include "app/content/ContentRange.h"
#include "app/content/ContentReader.h"
#include "combat/zombies/BodyPartType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

// The designer's values for the arena, the weapon, the zombies and the levels,
// read from content/game.json at start. A bad file stops start-up with a
// message naming the file, the place and the field.
struct GameConfig {
  struct Box {
    std::string name;
    engine::Vector3 center;
    engine::Vector3 size;
  };
  // How a kind is dressed; the models read it, and a kind without one looks as the walker does.
  struct Look {
    bool given = false;
    engine::Color clothes{0.3f, 0.32f, 0.36f, 1}, skin{0.5f, 0.62f, 0.42f, 1};
    float scale = 1;
  };
  struct ZombieType {
    float baseSpeed = 0, limpingSpeed = 0, crawlingSpeed = 0, stoppingDistance = 0, radius = 0;
    std::array<float, 5> health{};  // by BodyPartType
    engine::Color fullLifeColor, zeroLifeColor;
    int strikeDamage = 1;  // points of the gun's health one blow costs
    bool crawls = false;   // starts low, crawling from the first step
    Look look;
  };
  struct ZombieSpawn {
    std::string type;
    float x = 0, z = 0;
  };
  struct Wave {
    engine::Vector3 focus;
    std::vector<ZombieSpawn> zombies;
  };
  // How the human-like bot plays: a casual player by default.
  struct HumanBot {
    float reactionTime = 0.35f;  // seconds before the finger moves to a new target
    float looksPerSecond = 4.f;  // how often it reads the screen
    float aimError = 8.f;        // pixels, the spread of where it means to put the reticle
    float dragSpeed = 900.f;     // pixels a second a finger drags at most
    float liftsPerSecond = 0.1f; // how often it lifts the finger for no reason
    float liftTime = 0.3f;       // seconds a lift lasts
  };
  // An upgrade the shop sells: its price grows by a step with each level
  // bought, up to maxLevel (0: no cap); each level adds perLevel to its effect.
  struct Upgrade {
    int startingPrice = 0, priceIncreaseStep = 0, maxLevel = 0;
    float perLevel = 0;
  };
  struct Level {
    std::string name;
    int reward = 100;
    std::vector<Wave> waves;
    int arena = -1;  // an index into arenas; -1: the levels take the arenas in turn
    // Every part's health and every speed of the level's zombies, as a share of their kind's.
    float partHealth = 1, speed = 1;
  };
  // One layout of the arena: its ground, obstacles and walls; the navigation mesh is built from them.
  struct Arena {
    std::string name;
    Box ground;
    std::vector<Box> obstacles;
    std::vector<Box> walls;
  };

  int screenWidth = 540, screenHeight = 960;
  std::map<std::string, int> layers;
  // The file's "arena" first, then those of its "moreArenas".
  std::vector<Arena> arenas;
  float navAgentRadius = 0.4f;
  int navMaxAgents = 256;
  engine::Vector3 weaponPosition, muzzle;
  float modelHeight = 1, fireRate = 0, sensitivity = 0, bulletSize = 0;
  int weaponHealth = 0;
  engine::Vector3 cameraPosition, cameraLookAt;
  float fieldOfView = 60;
  float bulletSpeed = 0, bulletRadius = 0.5f, trailTime = 0.1f;
  int bulletPool = 0, muzzleFlashPool = 0, hitFxPool = 0, explosionPool = 0, billPool = 0;
  float billForce = 0;
  std::map<std::string, ZombieType> zombieTypes;
  std::vector<Level> levels;
  HumanBot humanBot;
  Upgrade fuelUpgrade{100, 50, 0, 0};
  Upgrade fireRateUpgrade{200, 150, 8, 0.1f};  // perLevel: a share of the designed fire rate
  Upgrade armourUpgrade{150, 100, 8, 2};       // perLevel: points of the gun's health

  // Fields of the file nothing reads (a typo, a field from elsewhere), each
  // with its place; the file still loads. Filled by Load and Parse.
  std::vector<std::string> warnings;

  // A level holds at most this many zombies; a longer one is refused at load.
  static constexpr std::size_t kMaxZombiesInLevel = 1000;

  int Layer(const std::string& name) const;
  // The layout a level plays in, for a stored level number (it wraps as the templates do).
  const Arena& ArenaFor(int levelNumber) const;

  // Throws ContentError.
  static GameConfig Load(const std::filesystem::path& file);
  static GameConfig Parse(const std::string& text, const std::string& fileName);
  static GameConfig Read(const ContentReader& root);
  // Three numbers, each in `range`; a colour of four channels from 0 to 1.
  static engine::Vector3 Vec3(const ContentReader& r, ContentRange range);
  static engine::Color Colour(const ContentReader& r);
};
