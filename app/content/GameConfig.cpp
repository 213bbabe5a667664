#include "app/content/GameConfig.h"

#include <nlohmann/json.hpp>

#include "platform/app/AtomicFile.h"

namespace {

using nlohmann::json;

// Walks the document keeping the path, so every message names its place.
class Reader {
 public:
  Reader(const json& node, std::string file, std::string path) : node_(node), file_(std::move(file)), path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ContentError(file_ + ": " + Join(field) + ": " + what);
  }
  Reader At(const std::string& key) const {
    if (!node_.is_object() || !node_.contains(key)) Fail(key, "missing field");
    return Reader(node_.at(key), file_, Join(key));
  }
  Reader At(std::size_t i) const { return Reader(node_.at(i), file_, path_ + "[" + std::to_string(i) + "]"); }
  bool Has(const std::string& key) const { return node_.is_object() && node_.contains(key); }
  std::size_t size() const { return node_.size(); }

  float Float(const std::string& key) const {
    Reader r = At(key);
    if (!r.node_.is_number()) Fail(key, "expected a number");
    return r.node_.get<float>();
  }
  float Float(const std::string& key, float fallback) const { return Has(key) ? Float(key) : fallback; }
  float PositiveFloat(const std::string& key) const {
    const float v = Float(key);
    if (!(v > 0.f)) Fail(key, "must be above 0");
    return v;
  }
  int Int(const std::string& key) const {
    Reader r = At(key);
    if (!r.node_.is_number_integer()) Fail(key, "expected a whole number");
    return r.node_.get<int>();
  }
  int Int(const std::string& key, int fallback) const { return Has(key) ? Int(key) : fallback; }
  std::string String(const std::string& key) const {
    Reader r = At(key);
    if (!r.node_.is_string()) Fail(key, "expected a text");
    return r.node_.get<std::string>();
  }
  std::vector<float> Numbers(const std::string& key, std::size_t count) const {
    Reader r = At(key);
    if (!r.node_.is_array() || r.node_.size() != count) Fail(key, "expected " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const json& v : r.node_) {
      if (!v.is_number()) Fail(key, "expected " + std::to_string(count) + " numbers");
      out.push_back(v.get<float>());
    }
    return out;
  }
  engine::Vector3 Vec3(const std::string& key) const {
    auto v = Numbers(key, 3);
    return {v[0], v[1], v[2]};
  }
  engine::Color Color(const std::string& key) const {
    auto v = Numbers(key, 4);
    return {v[0], v[1], v[2], v[3]};
  }
  Reader Array(const std::string& key, bool allowEmpty = true) const {
    Reader r = At(key);
    if (!r.node_.is_array()) Fail(key, "expected a list");
    if (!allowEmpty && r.node_.empty()) Fail(key, "must not be empty");
    return r;
  }
  const json& node() const { return node_; }
  const std::string& path() const { return path_; }

 private:
  std::string Join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  const json& node_;
  std::string file_;
  std::string path_;
};

GameConfig::Box ReadBox(const Reader& r) {
  GameConfig::Box box;
  box.name = r.Has("name") ? r.String("name") : "";
  box.center = r.Vec3("center");
  box.size = r.Vec3("size");
  return box;
}

GameConfig::ZombieType ReadZombieType(const Reader& r) {
  GameConfig::ZombieType z;
  z.baseSpeed = r.PositiveFloat("baseSpeed");
  z.limpingSpeed = r.PositiveFloat("limpingSpeed");
  z.crawlingSpeed = r.PositiveFloat("crawlingSpeed");
  z.stoppingDistance = r.Float("stoppingDistance");
  z.radius = r.PositiveFloat("radius");
  const Reader health = r.At("health");
  for (int t = 0; t < 5; ++t) {
    const char* name = BodyPartTypeName(static_cast<BodyPartType>(t));
    const float v = health.Float(name);
    // A part at 0 or below would explode at its first hit and its colour ratio divides by it.
    if (!(v > 0.f)) health.Fail(name, "a part's maximum health must be above 0");
    z.health[static_cast<std::size_t>(t)] = v;
  }
  z.fullLifeColor = r.Color("fullLifeColor");
  z.zeroLifeColor = r.Color("zeroLifeColor");
  return z;
}

}  // namespace

int GameConfig::Layer(const std::string& name) const {
  auto it = layers.find(name);
  return it == layers.end() ? 0 : it->second;
}

GameConfig GameConfig::Load(const std::filesystem::path& file) {
  auto text = engine::ReadWholeFile(file);
  if (!text) throw ContentError(file.string() + ": cannot be read");
  return Parse(*text, file.string());
}

GameConfig GameConfig::Parse(const std::string& text, const std::string& fileName) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ContentError(fileName + ": not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
  }
  const Reader root(doc, fileName, "");
  GameConfig c;
  if (root.Has("screen")) {
    c.screenWidth = root.At("screen").Int("width", 540);
    c.screenHeight = root.At("screen").Int("height", 960);
  }
  for (auto& [name, layer] : root.At("layers").node().items()) {
    if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
      root.At("layers").Fail(name, "a layer is a whole number from 0 to 31");
    c.layers[name] = layer.get<int>();
  }
  if (root.Has("navigation")) {
    const Reader nav = root.At("navigation");
    c.navAgentRadius = nav.Float("agentRadius", c.navAgentRadius);
    c.navMaxAgents = nav.Int("maxAgents", c.navMaxAgents);
    if (c.navMaxAgents < 1) nav.Fail("maxAgents", "must be at least 1");
  }
  const Reader arena = root.At("arena");
  c.ground = ReadBox(arena.At("ground"));
  for (std::size_t i = 0; i < arena.Array("obstacles").size(); ++i) c.obstacles.push_back(ReadBox(arena.Array("obstacles").At(i)));
  if (arena.Has("walls"))
    for (std::size_t i = 0; i < arena.Array("walls").size(); ++i) c.walls.push_back(ReadBox(arena.Array("walls").At(i)));

  const Reader weapon = root.At("weapon");
  c.weaponPosition = weapon.Vec3("position");
  c.modelHeight = weapon.Float("modelHeight");
  c.muzzle = weapon.Vec3("muzzle");
  c.fireRate = weapon.Float("fireRate");
  c.sensitivity = weapon.Float("sensitivity");
  c.bulletSize = weapon.PositiveFloat("bulletSize");
  c.weaponHealth = weapon.Int("health");

  const Reader camera = root.At("camera");
  c.cameraPosition = camera.Vec3("position");
  c.cameraLookAt = camera.Vec3("lookAt");
  c.fieldOfView = camera.PositiveFloat("fieldOfView");

  const Reader bullet = root.At("bullet");
  c.bulletSpeed = bullet.PositiveFloat("speed");
  c.bulletRadius = bullet.PositiveFloat("radius");
  c.bulletPool = bullet.Int("poolCapacity");
  c.trailTime = bullet.Float("trailTime", 0.1f);
  const Reader pools = root.At("pools");
  c.muzzleFlashPool = pools.Int("muzzleFlash");
  c.hitFxPool = pools.Int("hitFx");
  c.explosionPool = pools.Int("explosion");
  c.billPool = pools.Int("bills");
  c.billForce = root.At("bill").Float("force");

  for (auto& [name, node] : root.At("zombieTypes").node().items())
    c.zombieTypes[name] = ReadZombieType(Reader(node, fileName, "zombieTypes." + name));
  if (c.zombieTypes.empty()) root.Fail("zombieTypes", "must not be empty");

  const Reader levels = root.Array("levels", false);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Reader l = levels.At(i);
    Level level;
    level.name = l.String("name");
    level.reward = l.Int("reward", 100);
    const Reader waves = l.Array("waves", false);
    for (std::size_t w = 0; w < waves.size(); ++w) {
      const Reader wr = waves.At(w);
      Wave wave;
      wave.focus = wr.Vec3("focus");
      const Reader zombies = wr.Array("zombies");
      // A wave without zombies never finishes, and its level could never be won.
      if (zombies.size() == 0) wr.Fail("zombies", "a wave needs at least one zombie");
      for (std::size_t z = 0; z < zombies.size(); ++z) {
        const json& spawn = zombies.At(z).node();
        if (!spawn.is_array() || spawn.size() != 3 || !spawn[0].is_string() || !spawn[1].is_number() || !spawn[2].is_number())
          wr.Fail("zombies[" + std::to_string(z) + "]", "expected [type, x, z]");
        ZombieSpawn s{spawn[0].get<std::string>(), spawn[1].get<float>(), spawn[2].get<float>()};
        if (!c.zombieTypes.count(s.type)) wr.Fail("zombies[" + std::to_string(z) + "]", "unknown zombie type '" + s.type + "'");
        wave.zombies.push_back(s);
      }
      level.waves.push_back(std::move(wave));
    }
    c.levels.push_back(std::move(level));
  }
  return c;
}
