/*
 * Turns the game's JSON into a GameConfig, checking each number against a range as it is read.
 * Load and Parse both make a ContentDocument, pass its root to Read, and then collect the fields
 * that no read asked for as warnings. Read fills the sections in an order that matters: arenas and
 * zombie types come before levels, because levels name both and the names are checked on the spot.
 * The helpers above it read one box, arena, zombie kind, bot or upgrade each. The first bad value
 * throws, so a caller never gets a half-read config.
 */
#include "app/content/GameConfig.h"

#include <nlohmann/json.hpp>

#include "app/content/ContentDocument.h"
#include "app/content/ContentReader.h"

namespace {

using nlohmann::json;
using R = ContentRange;

// The ranges a designer's numbers must lie in: wide enough for any arena we
// would build, narrow enough that a slip (a sign, a missing decimal point)
// is caught at load rather than seen in play.
constexpr R kPlace = R::Between(-10000, 10000);      // a world position, in metres
constexpr R kExtent = R::Above(0, 10000);            // a box's size along one axis
constexpr R kSpeed = R::Above(0, 100);               // metres a second
constexpr R kColour = R::Between(0, 1);              // one channel of a colour
constexpr R kPool = R::Between(1, 10000);            // objects a pool makes up front
constexpr R kPartHealth = R::Above(0, 1000000);      // 0 or below explodes at the first hit; the colour divides by it

// The name may be left out and is then empty; center and size are required.
GameConfig::Box ReadBox(const ContentReader& r) {
  GameConfig::Box box;
  box.name = r.Has("name") ? r.At("name").String() : "";
  box.center = GameConfig::Vec3(r.At("center"), kPlace);
  box.size = GameConfig::Vec3(r.At("size"), kExtent);
  return box;
}

GameConfig::Arena ReadArena(const ContentReader& r, const std::string& fallbackName) {
  GameConfig::Arena arena;
  arena.name = r.Has("name") ? r.At("name").String() : fallbackName;
  arena.ground = ReadBox(r.At("ground"));
  // The obstacles list must be there but may be empty, while walls may be missing altogether.
  for (const ContentReader& box : r.At("obstacles").Items()) arena.obstacles.push_back(ReadBox(box));
  if (r.Has("walls"))
    for (const ContentReader& box : r.At("walls").Items()) arena.walls.push_back(ReadBox(box));
  return arena;
}

// What makes a kind play and look different from the walker; all optional.
void ReadKindTraits(const ContentReader& r, GameConfig::ZombieType& z) {
  // The fallback is the field's own current value, so the default lives only in the struct. The
  // same pattern serves the look's scale and the human bot.
  z.strikeDamage = r.IntOr("strikeDamage", R::Between(1, 10), z.strikeDamage);
  if (r.Has("crawls")) z.crawls = r.At("crawls").Bool();
  if (!r.Has("look")) return;
  const ContentReader look = r.At("look");
  // Set as soon as the object is there: an empty "look" counts as given and keeps the default
  // colours and scale.
  z.look.given = true;
  if (look.Has("clothes")) z.look.clothes = GameConfig::Colour(look.At("clothes"));
  if (look.Has("skin")) z.look.skin = GameConfig::Colour(look.At("skin"));
  z.look.scale = look.FloatOr("scale", R::Between(0.25, 4), z.look.scale);
}

GameConfig::ZombieType ReadZombieType(const ContentReader& r) {
  GameConfig::ZombieType z;
  z.baseSpeed = r.At("baseSpeed").Float(kSpeed);
  z.limpingSpeed = r.At("limpingSpeed").Float(kSpeed);
  z.crawlingSpeed = r.At("crawlingSpeed").Float(kSpeed);
  z.stoppingDistance = r.At("stoppingDistance").Float(R::Between(0, 100));
  z.radius = r.At("radius").Float(R::Above(0, 10));
  const ContentReader health = r.At("health");
  // The enumerator's number is both the array index and, through its name, the key in the file.
  // All five parts are required, so adding a body part means changing this count and the array's
  // size together.
  for (int t = 0; t < 5; ++t)
    z.health[static_cast<std::size_t>(t)] = health.At(BodyPartTypeName(static_cast<BodyPartType>(t))).Float(kPartHealth);
  z.fullLifeColor = GameConfig::Colour(r.At("fullLifeColor"));
  z.zeroLifeColor = GameConfig::Colour(r.At("zeroLifeColor"));
  ReadKindTraits(r, z);
  return z;
}

GameConfig::HumanBot ReadHumanBot(const ContentReader& r) {
  GameConfig::HumanBot b;
  b.reactionTime = r.FloatOr("reactionTime", R::Between(0, 5), b.reactionTime);
  b.looksPerSecond = r.FloatOr("looksPerSecond", R::Between(0.5, 120), b.looksPerSecond);
  b.aimError = r.FloatOr("aimError", R::Between(0, 200), b.aimError);
  b.dragSpeed = r.FloatOr("dragSpeed", R::Between(10, 1e6), b.dragSpeed);
  b.liftsPerSecond = r.FloatOr("liftsPerSecond", R::Between(0, 10), b.liftsPerSecond);
  b.liftTime = r.FloatOr("liftTime", R::Between(0, 5), b.liftTime);
  return b;
}

// Without the key, u keeps the defaults from its declaration. With it, both prices are required,
// and so are the cap and the effect for a capped upgrade.
void ReadUpgrade(const ContentReader& upgrades, const char* key, GameConfig::Upgrade& u, bool capped) {
  if (!upgrades.Has(key)) return;
  const ContentReader r = upgrades.At(key);
  u.startingPrice = r.At("startingPrice").Int(R::Between(0, 1000000));
  u.priceIncreaseStep = r.At("priceIncreaseStep").Int(R::Between(0, 1000000));
  // An uncapped upgrade never asks for maxLevel or perLevel, so writing them in the file gives a
  // warning and changes nothing.
  if (!capped) return;
  u.maxLevel = r.At("maxLevel").Int(R::Between(1, 100));
  u.perLevel = r.At("perLevel").Float(R::Between(0, 100));
}

}  // namespace

engine::Vector3 GameConfig::Vec3(const ContentReader& r, ContentRange range) {
  const auto v = r.Numbers(3, range);
  return {v[0], v[1], v[2]};
}

engine::Color GameConfig::Colour(const ContentReader& r) {
  const auto v = r.Numbers(4, kColour);
  return {v[0], v[1], v[2], v[3]};
}

// Needs at least one arena, or the modulo below would divide by zero; Read puts one in before
// anything can use the list.
const GameConfig::Arena& GameConfig::ArenaFor(int levelNumber) const {
  const int count = static_cast<int>(levels.size());
  // The second modulo brings negative numbers into range: with 3 levels, -1 gives -1, then 2, then
  // 2, the last level; 4 gives 1.
  const int index = count > 0 ? ((levelNumber % count) + count) % count : 0;
  const int chosen = count > 0 ? levels[static_cast<std::size_t>(index)].arena : -1;
  const int arenaCount = static_cast<int>(arenas.size());
  // A level's own choice wins. Otherwise the wrapped index picks in turn: with 3 arenas, the level
  // at index 4 plays in arena 1.
  return arenas[static_cast<std::size_t>(chosen >= 0 ? chosen : index % arenaCount)];
}

int GameConfig::Layer(const std::string& name) const {
  // An unknown name gives 0, which a caller cannot tell from a layer numbered 0.
  auto it = layers.find(name);
  return it == layers.end() ? 0 : it->second;
}

GameConfig GameConfig::Load(const std::filesystem::path& file) {
  const ContentDocument document = ContentDocument::Load(file);
  GameConfig c = Read(document.Root());
  // Must follow Read: until the readers have run, nothing has been asked for and every field would
  // look unknown.
  c.warnings = document.UnknownFields();
  return c;
}

GameConfig GameConfig::Parse(const std::string& text, const std::string& fileName) {
  const ContentDocument document(text, fileName);
  GameConfig c = Read(document.Root());
  c.warnings = document.UnknownFields();
  return c;
}

GameConfig GameConfig::Read(const ContentReader& root) {
  GameConfig c;
  if (root.Has("screen")) {
    const ContentReader screen = root.At("screen");
    c.screenWidth = screen.IntOr("width", R::Between(64, 16384), 540);
    c.screenHeight = screen.IntOr("height", R::Between(64, 16384), 960);
  }
  // Any name is accepted as a layer, so a misspelt one brings no warning here; Layer() would then
  // give 0 for the right name.
  for (const auto& [name, layer] : root.At("layers").Members()) c.layers[name] = layer.Int(R::Between(0, 31));
  if (root.Has("navigation")) {
    const ContentReader nav = root.At("navigation");
    c.navAgentRadius = nav.FloatOr("agentRadius", R::Above(0, 10), c.navAgentRadius);
    c.navMaxAgents = nav.IntOr("maxAgents", R::Between(1, 65536), c.navMaxAgents);
  }
  // This arena comes first, so it has index 0 and is the one ArenaFor gives when there are no
  // levels.
  c.arenas.push_back(ReadArena(root.At("arena"), "Arena"));
  if (root.Has("moreArenas"))
    for (const ContentReader& arena : root.At("moreArenas").Items())
      c.arenas.push_back(ReadArena(arena, "Arena " + std::to_string(c.arenas.size() + 1)));

  const ContentReader weapon = root.At("weapon");
  c.weaponPosition = Vec3(weapon.At("position"), kPlace);
  c.modelHeight = weapon.At("modelHeight").Float(R::Between(0, 100));
  c.muzzle = Vec3(weapon.At("muzzle"), R::Between(-100, 100));
  c.fireRate = weapon.At("fireRate").Float(R::Above(0, 100));  // shots a second
  c.sensitivity = weapon.At("sensitivity").Float(R::Above(0, 100000));
  c.bulletSize = weapon.At("bulletSize").Float(R::Above(0, 10));
  c.weaponHealth = weapon.At("health").Int(R::Between(1, 1000000));

  const ContentReader camera = root.At("camera");
  c.cameraPosition = Vec3(camera.At("position"), kPlace);
  c.cameraLookAt = Vec3(camera.At("lookAt"), kPlace);
  c.fieldOfView = camera.At("fieldOfView").Float(R::Between(1, 179));

  const ContentReader bullet = root.At("bullet");
  c.bulletSpeed = bullet.At("speed").Float(R::Above(0, 10000));
  c.bulletRadius = bullet.At("radius").Float(R::Above(0, 100));
  c.bulletPool = bullet.At("poolCapacity").Int(kPool);
  c.trailTime = bullet.FloatOr("trailTime", R::Between(0, 10), 0.1f);
  const ContentReader pools = root.At("pools");
  c.muzzleFlashPool = pools.At("muzzleFlash").Int(kPool);
  c.hitFxPool = pools.At("hitFx").Int(kPool);
  c.explosionPool = pools.At("explosion").Int(kPool);
  c.billPool = pools.At("bills").Int(kPool);
  c.billForce = root.At("bill").At("force").Float(R::Between(0, 1000));

  // Kept as a reader of its own so that the check for emptiness can fail with this object's place.
  const ContentReader zombieTypes = root.At("zombieTypes");
  // The keys are the designer's own names for the kinds; the spawns further down are matched
  // against them exactly.
  for (const auto& [name, type] : zombieTypes.Members()) c.zombieTypes[name] = ReadZombieType(type);
  if (c.zombieTypes.empty()) zombieTypes.Fail("must not be empty");

  for (const ContentReader& l : root.At("levels").Items(false)) {
    Level level;
    level.name = l.At("name").String();
    level.reward = l.IntOr("reward", R::Between(0, 1000000000), 100);
    level.partHealth = l.FloatOr("partHealth", R::Above(0, 20), 1);
    level.speed = l.FloatOr("speed", R::Above(0, 5), 1);
    if (l.Has("arena")) {
      const ContentReader name = l.At("arena");
      const std::string wanted = name.String();
      // Stops at the first match, so of two arenas with the same name only the earlier one can be
      // chosen.
      for (std::size_t a = 0; a < c.arenas.size() && level.arena < 0; ++a)
        if (c.arenas[a].name == wanted) level.arena = static_cast<int>(a);
      // A level with no "arena" keeps -1 and takes its turn; a name that matches nothing is an
      // error, not a fallback.
      if (level.arena < 0) name.Fail("unknown arena " + name.Shown());
    }
    // Counts across all waves of this level and starts again for the next.
    std::size_t count = 0;
    for (const ContentReader& wr : l.At("waves").Items(false)) {
      Wave wave;
      wave.focus = Vec3(wr.At("focus"), kPlace);
      const std::vector<ContentReader> zombies = wr.At("zombies").Items();
      // A wave without zombies never finishes, and its level could never be won.
      if (zombies.empty()) wr.At("zombies").Fail("a wave needs at least one zombie");
      // Checked before any is read: a level of tens of thousands would take minutes and gigabytes to load.
      count += zombies.size();
      // Waves of 600 and 500 fail at the second with "1100 by waves[1]": the current wave is not
      // yet pushed, so the number of stored waves is its index. Exactly 1000 is allowed.
      if (count > kMaxZombiesInLevel)
        l.Fail("more than " + std::to_string(kMaxZombiesInLevel) + " zombies in one level (" +
               std::to_string(count) + " by waves[" + std::to_string(level.waves.size()) + "])");
      wave.zombies.reserve(zombies.size());
      for (const ContentReader& z : zombies) {
        const std::vector<ContentReader> spawn = z.Items();
        // Checked before the three elements are indexed; a longer list is refused as well.
        if (spawn.size() != 3) z.Fail("expected [type, x, z]");
        ZombieSpawn s{spawn[0].String(), spawn[1].Float(kPlace), spawn[2].Float(kPlace)};
        // Fails on the element with the name, so the message points at the word itself and not at
        // the whole spawn. It needs zombieTypes to be filled already.
        if (!c.zombieTypes.count(s.type)) spawn[0].Fail("unknown zombie type " + spawn[0].Shown());
        wave.zombies.push_back(std::move(s));
      }
      level.waves.push_back(std::move(wave));
    }
    c.levels.push_back(std::move(level));
  }
  if (root.Has("humanBot")) c.humanBot = ReadHumanBot(root.At("humanBot"));
  if (root.Has("upgrades")) {
    // Each upgrade may be left out by itself. Fuel is the uncapped one, so its maxLevel stays at
    // the 0 that stands for no cap.
    const ContentReader upgrades = root.At("upgrades");
    ReadUpgrade(upgrades, "fuel", c.fuelUpgrade, false);
    ReadUpgrade(upgrades, "fireRate", c.fireRateUpgrade, true);
    ReadUpgrade(upgrades, "armour", c.armourUpgrade, true);
  }
  return c;
}
