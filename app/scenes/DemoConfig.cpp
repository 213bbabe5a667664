/*
 * Turns the demo scene's JSON text into a DemoConfig, checking values as they are read so that a
 * bad one is reported at its own field. Parse walks the document from the root and gives the
 * larger sections to Read functions, which take a reader placed at their section and return a
 * filled struct. Values that limit others are read before them. The document's unknown fields
 * become warnings, collected after all the reading.
 */
#include "app/scenes/DemoConfig.h"

#include <nlohmann/json.hpp>

#include "app/content/ContentDocument.h"
#include "app/content/ContentReader.h"
#include "platform/anim/AnimatorController.h"

namespace {

using nlohmann::json;
using BodyState = Character::eBodyState;

// Alpha is held to the same range as the other parts, and a colour written as 255, 128, 0 is
// refused.
engine::Color ReadColor(const ContentReader& r) {
  const engine::Color c = r.Color();
  for (float part : {c.r, c.g, c.b, c.a})
    if (part < 0.f || part > 1.f) r.Fail("colour parts lie between 0 and 1");
  return c;
}

// Compares with the name each primitive mesh carries rather than with the enum's, which is why the
// message offers Cube where the code says Box. With no match the function ends in Fail, which must
// not return.
engine::Mesh ReadMesh(const ContentReader& r) {
  const std::string name = r.String();
  for (engine::MeshKind kind : {engine::MeshKind::Box, engine::MeshKind::Sphere, engine::MeshKind::Capsule, engine::MeshKind::Cylinder})
    if (engine::Mesh::Primitive(kind).name == name) return engine::Mesh::Primitive(kind);
  r.Fail("unknown mesh " + r.Shown() + " (Cube, Sphere, Capsule or Cylinder)");
}

// The index of the name is cast to the enum, so `names` must keep the enum's order: "noLegs" at
// index 3 becomes the state with value 3. Another state needs its name here and a higher loop
// bound.
BodyState ReadState(const ContentReader& r) {
  static const char* const names[] = {"normal", "leftLeg", "rightLeg", "noLegs", "noMembers"};
  const std::string name = r.String();
  for (int i = 0; i < 5; ++i)
    if (name == names[i]) return static_cast<BodyState>(i);
  r.Fail("unknown body state " + r.Shown() + " (normal, leftLeg, rightLeg, noLegs or noMembers)");
}

std::shared_ptr<engine::AnimatorController> ReadAnimator(const ContentReader& r) {
  std::string error;
  auto controller = engine::AnimatorController::FromJson(r.node(), &error, r.use());
  if (!controller) r.Fail(error);
  return controller;
}

// Only the name may be left out; boxes without one share the fallback, so several obstacles can be
// called "Obstacle".
DemoConfig::Box ReadBox(const ContentReader& r, const std::string& fallbackName) {
  DemoConfig::Box box;
  box.name = r.Has("name") ? r.At("name").String() : fallbackName;
  box.center = r.At("center").Vec3();
  box.size = r.At("size").Vec3();
  if (!(box.size.x > 0.f && box.size.y > 0.f && box.size.z > 0.f)) r.At("size").Fail("every side must be above 0");
  box.color = ReadColor(r.At("color"));
  return box;
}

DemoConfig::Player ReadPlayer(const ContentReader& r) {
  DemoConfig::Player p;
  p.position = r.At("position").Vec3();
  p.speed = r.At("speed").AtLeast(0);
  p.normalized = r.At("normalized").Bool();
  p.animationVelocityFactor = r.At("animationVelocityFactor").Float();
  p.mass = r.At("mass").Above(0);
  p.drag = r.At("drag").AtLeast(0);
  p.radius = r.At("radius").Above(0);
  p.height = r.At("height").Float();
  // With a radius of 0.5 the height must be at least 1, so the radius has to be read first.
  if (!(p.height >= 2 * p.radius)) r.At("height").Fail("must be at least twice the radius");
  p.color = ReadColor(r.At("color"));
  return p;
}

DemoConfig::Joystick ReadJoystick(const ContentReader& r) {
  DemoConfig::Joystick j;
  j.centre = r.At("centre").Vec2();
  j.size = r.At("size").Above(0);
  j.range = r.At("range").Above(0);
  j.deadZone = r.At("deadZone").AtLeast(0);
  if (j.deadZone >= 1.f) r.At("deadZone").Fail("must be below 1");
  j.floating = r.At("floating").Bool();
  return j;
}

DemoConfig::Walker ReadWalker(const ContentReader& r) {
  DemoConfig::Walker w;
  w.position = r.At("position").Vec3();
  w.maxHorizontalValue = r.At("maxHorizontalValue").AtLeast(0);
  w.speedMultiplicator = r.At("speedMultiplicator").AtLeast(0);
  w.bodyState = ReadState(r.At("bodyState"));
  // Notes whether an entry matches the walker's own state, which is why bodyState is read before
  // the list. Entries are kept in file order, duplicates included.
  bool found = false;
  for (const ContentReader& item : r.At("bodyStateValues").Items(false)) {
    Character::BodyStateValue value;
    value.bodyState = ReadState(item.At("bodyState"));
    value.speedFactor = item.At("speedFactor").AtLeast(0);
    found = found || value.bodyState == w.bodyState;
    w.bodyStateValues.push_back(value);
  }
  // The walker reads its speed from the entry of its body state from its first step on.
  if (!found) r.At("bodyStateValues").Fail("no entry for the body state '" + r.At("bodyState").String() + "'");
  w.rank = r.At("rank").Int(0, 1000);
  w.drift = r.At("drift").AtLeast(0);
  w.driftEvery = r.At("driftEvery").Above(0);
  w.driftHold = r.At("driftHold").AtLeast(0);
  w.checkpointZ = r.At("checkpointZ").Float();
  w.arrivalZ = r.At("arrivalZ").Float();
  // Start, checkpoint and arrival must rise strictly in z: 0, 10 and 20 pass, while 0, 10 and 10
  // fail at the arrival.
  if (!(w.checkpointZ > w.position.z)) r.At("checkpointZ").Fail("must lie ahead of the walker (beyond its position's z)");
  if (!(w.arrivalZ > w.checkpointZ)) r.At("arrivalZ").Fail("must lie beyond checkpointZ");
  w.color = ReadColor(r.At("color"));
  return w;
}

// A group comes in two forms, and the flag picks which fields are read. With it set, each skin has
// its own name, mesh and colour; without it, the list holds only meshes, each skin is named after
// its mesh and all share the group's one colour.
DemoConfig::SkinGroup ReadGroup(const ContentReader& r) {
  DemoConfig::SkinGroup g;
  g.name = r.At("name").String();
  g.multipleSkinnedMeshes = r.At("multipleSkinnedMeshes").Bool();
  if (g.multipleSkinnedMeshes) {
    for (const ContentReader& item : r.At("skins").Items(false))
      g.skins.push_back({item.At("name").String(), ReadMesh(item.At("mesh")), ReadColor(item.At("color"))});
    return g;
  }
  const engine::Color color = ReadColor(r.At("color"));
  for (const ContentReader& item : r.At("meshes").Items(false)) {
    const engine::Mesh mesh = ReadMesh(item);
    g.skins.push_back({mesh.name, mesh, color});
  }
  return g;
}

DemoConfig::Skins ReadSkins(const ContentReader& r) {
  DemoConfig::Skins s;
  s.position = r.At("position").Vec3();
  s.yaw = r.At("yaw").Float();
  for (const ContentReader& item : r.At("groups").Items(false)) s.groups.push_back(ReadGroup(item));
  // The groups come first because their count sets the upper bound: three groups allow 0 to 2. The
  // choice then picks the group whose own skin count limits selectedSkin.
  s.selectedSkinType = r.At("selectedSkinType").Int(0, static_cast<int>(s.groups.size()) - 1);
  const auto& shown = s.groups[static_cast<std::size_t>(s.selectedSkinType)];
  s.selectedSkin = r.At("selectedSkin").Int(0, static_cast<int>(shown.skins.size()) - 1);
  return s;
}

}  // namespace

DemoConfig DemoConfig::Load(const std::filesystem::path& file) {
  return Parse(ContentReader::ReadFile(file), file.string());
}

DemoConfig DemoConfig::Parse(const std::string& text, const std::string& fileName) {
  const ContentDocument doc(text, fileName);
  const ContentReader root = doc.Root();
  DemoConfig c;
  const ContentReader screen = root.At("screen");
  c.screenWidth = screen.At("width").Int(1, 16384);
  c.screenHeight = screen.At("height").Int(1, 16384);
  c.ground = ReadBox(root.At("ground"), "Ground");
  for (const ContentReader& item : root.At("obstacles").Items(true)) c.obstacles.push_back(ReadBox(item, "Obstacle"));
  const ContentReader camera = root.At("camera");
  c.cameraOffset = camera.At("offset").Vec3();
  c.fieldOfView = camera.At("fieldOfView").Above(0);
  // Together with Above(0) this keeps the angle strictly between 0 and 180.
  if (c.fieldOfView >= 180.f) camera.At("fieldOfView").Fail("must be below 180");
  c.cameraDamping = camera.At("damping").AtLeast(0);
  c.kitStartDelay = root.At("kitStartDelay").AtLeast(0);
  c.player = ReadPlayer(root.At("player"));
  c.joystick = ReadJoystick(root.At("joystick"));
  c.walker = ReadWalker(root.At("walker"));
  c.skins = ReadSkins(root.At("skins"));
  const ContentReader marker = root.At("marker");
  c.marker.offset = marker.At("offset").Vec3();
  c.marker.size = marker.At("size").Above(0);
  c.marker.color = ReadColor(marker.At("color"));
  const ContentReader animators = root.At("animators");
  c.playerAnimator = ReadAnimator(animators.At("player"));
  c.walkerAnimator = ReadAnimator(animators.At("walker"));
  c.skinAnimator = ReadAnimator(animators.At("skins"));
  c.warnings = doc.UnknownFields();
  return c;
}
