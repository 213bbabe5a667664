#include "app/scenes/DemoConfig.h"

#include <nlohmann/json.hpp>

#include "app/content/GameConfig.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/AtomicFile.h"

namespace {

using nlohmann::json;
using BodyState = Character::eBodyState;

// Walks the document keeping the path, so every message names its place.
class Reader {
 public:
  Reader(const json& node, const std::string& file, std::string path) : node_(node), file_(file), path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(file_ + ": " + path_ + ": " + what); }
  Reader operator[](const std::string& key) const {
    if (!node_.is_object() || !node_.contains(key)) Reader(node_, file_, Join(key)).Fail("missing field");
    return Reader(node_.at(key), file_, Join(key));
  }
  bool Has(const std::string& key) const { return node_.is_object() && node_.contains(key); }
  std::vector<Reader> Items(bool allowEmpty) const {
    if (!node_.is_array()) Fail("expected a list");
    if (!allowEmpty && node_.empty()) Fail("must not be empty");
    std::vector<Reader> items;
    for (std::size_t i = 0; i < node_.size(); ++i) items.emplace_back(node_[i], file_, path_ + "[" + std::to_string(i) + "]");
    return items;
  }

  float Float() const {
    if (!node_.is_number()) Fail("expected a number");
    return node_.get<float>();
  }
  float AtLeast(float min) const {
    const float v = Float();
    if (!(v >= min)) Fail("must be at least " + Number(min));
    return v;
  }
  float Above(float min) const {
    const float v = Float();
    if (!(v > min)) Fail("must be above " + Number(min));
    return v;
  }
  int Int(int min, int max) const {
    if (!node_.is_number_integer()) Fail("expected a whole number");
    const auto v = node_.get<long long>();
    if (v < min || v > max) Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(v);
  }
  bool Bool() const {
    if (!node_.is_boolean()) Fail("expected true or false");
    return node_.get<bool>();
  }
  std::string String() const {
    if (!node_.is_string()) Fail("expected a text");
    return node_.get<std::string>();
  }
  std::vector<float> Numbers(std::size_t count) const {
    if (!node_.is_array() || node_.size() != count) Fail("expected " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const json& v : node_) {
      if (!v.is_number()) Fail("expected " + std::to_string(count) + " numbers");
      out.push_back(v.get<float>());
    }
    return out;
  }
  engine::Vector2 Vec2() const {
    const auto v = Numbers(2);
    return {v[0], v[1]};
  }
  engine::Vector3 Vec3() const {
    const auto v = Numbers(3);
    return {v[0], v[1], v[2]};
  }
  engine::Color Color() const {
    const auto v = Numbers(4);
    for (float c : v)
      if (c < 0.f || c > 1.f) Fail("colour parts lie between 0 and 1");
    return {v[0], v[1], v[2], v[3]};
  }
  engine::Mesh Mesh() const {
    const std::string name = String();
    for (engine::MeshKind kind : {engine::MeshKind::Box, engine::MeshKind::Sphere, engine::MeshKind::Capsule, engine::MeshKind::Cylinder})
      if (engine::Mesh::Primitive(kind).name == name) return engine::Mesh::Primitive(kind);
    Fail("unknown mesh '" + name + "' (Cube, Sphere, Capsule or Cylinder)");
  }
  BodyState State() const {
    static const char* const names[] = {"normal", "leftLeg", "rightLeg", "noLegs", "noMembers"};
    const std::string name = String();
    for (int i = 0; i < 5; ++i)
      if (name == names[i]) return static_cast<BodyState>(i);
    Fail("unknown body state '" + name + "' (normal, leftLeg, rightLeg, noLegs or noMembers)");
  }
  std::shared_ptr<engine::AnimatorController> Animator() const {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(node_, &error);
    if (!controller) Fail(error);
    return controller;
  }

 private:
  std::string Join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  static std::string Number(float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  const json& node_;
  const std::string& file_;
  std::string path_;
};

DemoConfig::Box ReadBox(const Reader& r, const std::string& fallbackName) {
  DemoConfig::Box box;
  box.name = r.Has("name") ? r["name"].String() : fallbackName;
  box.center = r["center"].Vec3();
  box.size = r["size"].Vec3();
  if (!(box.size.x > 0.f && box.size.y > 0.f && box.size.z > 0.f)) r["size"].Fail("every side must be above 0");
  box.color = r["color"].Color();
  return box;
}

DemoConfig::Player ReadPlayer(const Reader& r) {
  DemoConfig::Player p;
  p.position = r["position"].Vec3();
  p.speed = r["speed"].AtLeast(0);
  p.normalized = r["normalized"].Bool();
  p.animationVelocityFactor = r["animationVelocityFactor"].Float();
  p.mass = r["mass"].Above(0);
  p.drag = r["drag"].AtLeast(0);
  p.radius = r["radius"].Above(0);
  p.height = r["height"].Float();
  if (!(p.height >= 2 * p.radius)) r["height"].Fail("must be at least twice the radius");
  p.color = r["color"].Color();
  return p;
}

DemoConfig::Joystick ReadJoystick(const Reader& r) {
  DemoConfig::Joystick j;
  j.centre = r["centre"].Vec2();
  j.size = r["size"].Above(0);
  j.range = r["range"].Above(0);
  j.deadZone = r["deadZone"].AtLeast(0);
  if (j.deadZone >= 1.f) r["deadZone"].Fail("must be below 1");
  j.floating = r["floating"].Bool();
  return j;
}

DemoConfig::Walker ReadWalker(const Reader& r) {
  DemoConfig::Walker w;
  w.position = r["position"].Vec3();
  w.maxHorizontalValue = r["maxHorizontalValue"].AtLeast(0);
  w.speedMultiplicator = r["speedMultiplicator"].AtLeast(0);
  w.bodyState = r["bodyState"].State();
  bool found = false;
  for (const Reader& item : r["bodyStateValues"].Items(false)) {
    Character::BodyStateValue value;
    value.bodyState = item["bodyState"].State();
    value.speedFactor = item["speedFactor"].AtLeast(0);
    found = found || value.bodyState == w.bodyState;
    w.bodyStateValues.push_back(value);
  }
  // The walker reads its speed from the entry of its body state from its first step on.
  if (!found) r["bodyStateValues"].Fail("no entry for the body state '" + r["bodyState"].String() + "'");
  w.rank = r["rank"].Int(0, 1000);
  w.drift = r["drift"].AtLeast(0);
  w.driftEvery = r["driftEvery"].Above(0);
  w.driftHold = r["driftHold"].AtLeast(0);
  w.checkpointZ = r["checkpointZ"].Float();
  w.arrivalZ = r["arrivalZ"].Float();
  if (!(w.checkpointZ > w.position.z)) r["checkpointZ"].Fail("must lie ahead of the walker (beyond its position's z)");
  if (!(w.arrivalZ > w.checkpointZ)) r["arrivalZ"].Fail("must lie beyond checkpointZ");
  w.color = r["color"].Color();
  return w;
}

DemoConfig::SkinGroup ReadGroup(const Reader& r) {
  DemoConfig::SkinGroup g;
  g.name = r["name"].String();
  g.multipleSkinnedMeshes = r["multipleSkinnedMeshes"].Bool();
  if (g.multipleSkinnedMeshes) {
    for (const Reader& item : r["skins"].Items(false))
      g.skins.push_back({item["name"].String(), item["mesh"].Mesh(), item["color"].Color()});
    return g;
  }
  const engine::Color color = r["color"].Color();
  for (const Reader& item : r["meshes"].Items(false)) {
    const engine::Mesh mesh = item.Mesh();
    g.skins.push_back({mesh.name, mesh, color});
  }
  return g;
}

DemoConfig::Skins ReadSkins(const Reader& r) {
  DemoConfig::Skins s;
  s.position = r["position"].Vec3();
  s.yaw = r["yaw"].Float();
  for (const Reader& item : r["groups"].Items(false)) s.groups.push_back(ReadGroup(item));
  s.selectedSkinType = r["selectedSkinType"].Int(0, static_cast<int>(s.groups.size()) - 1);
  const auto& shown = s.groups[static_cast<std::size_t>(s.selectedSkinType)];
  s.selectedSkin = r["selectedSkin"].Int(0, static_cast<int>(shown.skins.size()) - 1);
  return s;
}

}  // namespace

DemoConfig DemoConfig::Load(const std::filesystem::path& file) {
  auto text = engine::ReadWholeFile(file);
  if (!text) throw ContentError(file.string() + ": cannot be read");
  return Parse(*text, file.string());
}

DemoConfig DemoConfig::Parse(const std::string& text, const std::string& fileName) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ContentError(fileName + ": not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
  }
  const Reader root(doc, fileName, "");
  DemoConfig c;
  const Reader screen = root["screen"];
  c.screenWidth = screen["width"].Int(1, 16384);
  c.screenHeight = screen["height"].Int(1, 16384);
  c.ground = ReadBox(root["ground"], "Ground");
  for (const Reader& item : root["obstacles"].Items(true)) c.obstacles.push_back(ReadBox(item, "Obstacle"));
  const Reader camera = root["camera"];
  c.cameraOffset = camera["offset"].Vec3();
  c.fieldOfView = camera["fieldOfView"].Above(0);
  if (c.fieldOfView >= 180.f) camera["fieldOfView"].Fail("must be below 180");
  c.cameraDamping = camera["damping"].AtLeast(0);
  c.kitStartDelay = root["kitStartDelay"].AtLeast(0);
  c.player = ReadPlayer(root["player"]);
  c.joystick = ReadJoystick(root["joystick"]);
  c.walker = ReadWalker(root["walker"]);
  c.skins = ReadSkins(root["skins"]);
  const Reader marker = root["marker"];
  c.marker.offset = marker["offset"].Vec3();
  c.marker.size = marker["size"].Above(0);
  c.marker.color = marker["color"].Color();
  const Reader animators = root["animators"];
  c.playerAnimator = animators["player"].Animator();
  c.walkerAnimator = animators["walker"].Animator();
  c.skinAnimator = animators["skins"].Animator();
  return c;
}
