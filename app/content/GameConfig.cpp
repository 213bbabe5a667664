#include "app/content/GameConfig.h"

#include <nlohmann/json.hpp>

#include "app/content/ContentReader.h"

namespace {

using nlohmann::json;

float FloatOr(const ContentReader& r, const std::string& key, float fallback) {
  return r.Has(key) ? r.At(key).Float() : fallback;
}

int IntOr(const ContentReader& r, const std::string& key, int fallback) { return r.Has(key) ? r.At(key).Int() : fallback; }

GameConfig::Box ReadBox(const ContentReader& r) {
  GameConfig::Box box;
  box.name = r.Has("name") ? r.At("name").String() : "";
  box.center = r.At("center").Vec3();
  box.size = r.At("size").Vec3();
  return box;
}

engine::Color ReadColour(const ContentReader& r) {
  const std::vector<float> v = r.Numbers(4);
  for (float channel : v)
    if (!(channel >= 0.f && channel <= 1.f)) r.Fail("a colour's channels lie between 0 and 1");
  return {v[0], v[1], v[2], v[3]};
}

// What makes a kind play and look different from the walker; all optional.
void ReadKindTraits(const ContentReader& r, GameConfig::ZombieType& z) {
  if (r.Has("strikeDamage")) z.strikeDamage = r.At("strikeDamage").Int(1, 10);
  if (r.Has("crawls")) z.crawls = r.At("crawls").Bool();
  if (!r.Has("look")) return;
  const ContentReader look = r.At("look");
  z.look.given = true;
  if (look.Has("clothes")) z.look.clothes = ReadColour(look.At("clothes"));
  if (look.Has("skin")) z.look.skin = ReadColour(look.At("skin"));
  if (look.Has("scale")) z.look.scale = look.At("scale").Float(0.25f, 4.f);
}

GameConfig::ZombieType ReadZombieType(const ContentReader& r) {
  GameConfig::ZombieType z;
  z.baseSpeed = r.At("baseSpeed").Above(0);
  z.limpingSpeed = r.At("limpingSpeed").Above(0);
  z.crawlingSpeed = r.At("crawlingSpeed").Above(0);
  z.stoppingDistance = r.At("stoppingDistance").Float();
  z.radius = r.At("radius").Above(0);
  const ContentReader health = r.At("health");
  for (int t = 0; t < 5; ++t) {
    const ContentReader part = health.At(BodyPartTypeName(static_cast<BodyPartType>(t)));
    const float v = part.Float();
    // A part at 0 or below would explode at its first hit and its colour ratio divides by it.
    if (!(v > 0.f)) part.Fail("a part's maximum health must be above 0");
    z.health[static_cast<std::size_t>(t)] = v;
  }
  z.fullLifeColor = r.At("fullLifeColor").Color();
  z.zeroLifeColor = r.At("zeroLifeColor").Color();
  ReadKindTraits(r, z);
  return z;
}

GameConfig::HumanBot ReadHumanBot(const ContentReader& r) {
  GameConfig::HumanBot b;
  auto read = [&r](const char* key, float& value, float min, float max) {
    if (r.Has(key)) value = r.At(key).Float(min, max);
  };
  read("reactionTime", b.reactionTime, 0.f, 5.f);
  read("looksPerSecond", b.looksPerSecond, 0.5f, 120.f);
  read("aimError", b.aimError, 0.f, 200.f);
  read("dragSpeed", b.dragSpeed, 10.f, 1e6f);
  read("liftsPerSecond", b.liftsPerSecond, 0.f, 10.f);
  read("liftTime", b.liftTime, 0.f, 5.f);
  return b;
}

}  // namespace

int GameConfig::Layer(const std::string& name) const {
  auto it = layers.find(name);
  return it == layers.end() ? 0 : it->second;
}

GameConfig GameConfig::Load(const std::filesystem::path& file) {
  return Parse(ContentReader::ReadFile(file), file.string());
}

GameConfig GameConfig::Parse(const std::string& text, const std::string& fileName) {
  const json doc = ContentReader::ParseJson(text, fileName);
  const ContentReader root(doc, fileName);
  GameConfig c;
  if (root.Has("screen")) {
    c.screenWidth = IntOr(root.At("screen"), "width", 540);
    c.screenHeight = IntOr(root.At("screen"), "height", 960);
  }
  for (const auto& [name, layer] : root.At("layers").Members()) {
    const json& v = layer.node();
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
      layer.Fail("a layer is a whole number from 0 to 31");
    c.layers[name] = v.get<int>();
  }
  if (root.Has("navigation")) {
    const ContentReader nav = root.At("navigation");
    c.navAgentRadius = FloatOr(nav, "agentRadius", c.navAgentRadius);
    c.navMaxAgents = IntOr(nav, "maxAgents", c.navMaxAgents);
    if (c.navMaxAgents < 1) nav.At("maxAgents").Fail("must be at least 1");
  }
  const ContentReader arena = root.At("arena");
  c.ground = ReadBox(arena.At("ground"));
  for (const ContentReader& box : arena.At("obstacles").Items()) c.obstacles.push_back(ReadBox(box));
  if (arena.Has("walls"))
    for (const ContentReader& box : arena.At("walls").Items()) c.walls.push_back(ReadBox(box));

  const ContentReader weapon = root.At("weapon");
  c.weaponPosition = weapon.At("position").Vec3();
  c.modelHeight = weapon.At("modelHeight").Float();
  c.muzzle = weapon.At("muzzle").Vec3();
  c.fireRate = weapon.At("fireRate").Float();
  c.sensitivity = weapon.At("sensitivity").Float();
  c.bulletSize = weapon.At("bulletSize").Above(0);
  c.weaponHealth = weapon.At("health").Int();

  const ContentReader camera = root.At("camera");
  c.cameraPosition = camera.At("position").Vec3();
  c.cameraLookAt = camera.At("lookAt").Vec3();
  c.fieldOfView = camera.At("fieldOfView").Above(0);

  const ContentReader bullet = root.At("bullet");
  c.bulletSpeed = bullet.At("speed").Above(0);
  c.bulletRadius = bullet.At("radius").Above(0);
  c.bulletPool = bullet.At("poolCapacity").Int();
  c.trailTime = FloatOr(bullet, "trailTime", 0.1f);
  const ContentReader pools = root.At("pools");
  c.muzzleFlashPool = pools.At("muzzleFlash").Int();
  c.hitFxPool = pools.At("hitFx").Int();
  c.explosionPool = pools.At("explosion").Int();
  c.billPool = pools.At("bills").Int();
  c.billForce = root.At("bill").At("force").Float();

  const ContentReader zombieTypes = root.At("zombieTypes");
  for (const auto& [name, type] : zombieTypes.Members()) c.zombieTypes[name] = ReadZombieType(type);
  if (c.zombieTypes.empty()) zombieTypes.Fail("must not be empty");

  for (const ContentReader& l : root.At("levels").Items(false)) {
    Level level;
    level.name = l.At("name").String();
    level.reward = IntOr(l, "reward", 100);
    for (const ContentReader& wr : l.At("waves").Items(false)) {
      Wave wave;
      wave.focus = wr.At("focus").Vec3();
      const std::vector<ContentReader> zombies = wr.At("zombies").Items();
      // A wave without zombies never finishes, and its level could never be won.
      if (zombies.empty()) wr.At("zombies").Fail("a wave needs at least one zombie");
      for (const ContentReader& z : zombies) {
        const json& spawn = z.node();
        if (!spawn.is_array() || spawn.size() != 3 || !spawn[0].is_string() || !spawn[1].is_number() || !spawn[2].is_number())
          z.Fail("expected [type, x, z]");
        ZombieSpawn s{spawn[0].get<std::string>(), spawn[1].get<float>(), spawn[2].get<float>()};
        if (!c.zombieTypes.count(s.type)) z.Fail("unknown zombie type '" + s.type + "'");
        wave.zombies.push_back(s);
      }
      level.waves.push_back(std::move(wave));
    }
    c.levels.push_back(std::move(level));
  }
  if (root.Has("humanBot")) c.humanBot = ReadHumanBot(root.At("humanBot"));
  return c;
}
