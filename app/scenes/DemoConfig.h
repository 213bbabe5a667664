#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/demo/Character.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace engine {
class AnimatorController;
}

// The designer's values for the demo scene, read from content/demo.json. A
// bad file throws ContentError naming the file, the place and the field.
struct DemoConfig {
  struct Box {
    std::string name;
    engine::Vector3 center, size;
    engine::Color color;
  };
  struct Player {
    engine::Vector3 position;
    float speed = 100, animationVelocityFactor = 1, mass = 1, drag = 0, radius = 0.5f, height = 2;
    bool normalized = false;
    engine::Color color;
  };
  struct Joystick {
    engine::Vector2 centre;  // pixels from the bottom left
    float size = 200, range = 80, deadZone = 0;
    bool floating = false;
  };
  struct Walker {
    engine::Vector3 position;
    float maxHorizontalValue = 0.8f, speedMultiplicator = 10;
    Character::eBodyState bodyState = Character::eBodyState::normal;
    std::vector<Character::BodyStateValue> bodyStateValues;
    int rank = 0;
    // The sideways push the demo's walker gives itself now and then, and how long it holds it.
    float drift = 0, driftEvery = 1, driftHold = 0.5f;
    float checkpointZ = 0, arrivalZ = 0;
    engine::Color color;
  };
  struct Skin {
    std::string name;
    engine::Mesh mesh;
    engine::Color color;
  };
  struct SkinGroup {
    std::string name;
    bool multipleSkinnedMeshes = false;
    std::vector<Skin> skins;  // one renderer each, or (single renderer) the meshes it swaps, coloured as the first
  };
  struct Skins {
    engine::Vector3 position;
    float yaw = 0;
    int selectedSkinType = 0, selectedSkin = 0;
    std::vector<SkinGroup> groups;
  };
  struct Marker {
    engine::Vector3 offset;
    float size = 24;
    engine::Color color;
  };

  int screenWidth = 540, screenHeight = 960;
  Box ground;
  std::vector<Box> obstacles;
  engine::Vector3 cameraOffset;
  float fieldOfView = 60, cameraDamping = 0;
  float kitStartDelay = 1;
  Player player;
  Joystick joystick;
  Walker walker;
  Skins skins;
  Marker marker;
  std::shared_ptr<engine::AnimatorController> playerAnimator, walkerAnimator, skinAnimator;
  // Fields nobody reads, placed ("demo.json:9:5: camera.fov: unknown field, ignored").
  std::vector<std::string> warnings;

  static DemoConfig Load(const std::filesystem::path& file);
  static DemoConfig Parse(const std::string& text, const std::string& fileName);
};
