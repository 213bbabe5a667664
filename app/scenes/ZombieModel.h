#pragma once

namespace engine {
class MeshLibrary;
}

// The zombie's pieces as meshes, one per kind of body part and each in its
// part's own space and size: a skull with sunken, glowing eyes, a slack jaw
// and teeth; a torso in a torn shirt; arms with hands and a ragged sleeve;
// thighs in torn trousers; shins with shoes; and the raw stump a lost part
// leaves. Skin takes the part's colour (its health), cloth the kind's
// clothes (the detail colour); eyes, teeth and shoes keep their own.
class ZombieModel {
 public:
  static constexpr const char* kHead = "zombie head";
  static constexpr const char* kChest = "zombie chest";
  static constexpr const char* kArm = "zombie arm";
  static constexpr const char* kUpperLeg = "zombie upper leg";
  static constexpr const char* kFoot = "zombie foot";
  static constexpr const char* kStump = "zombie stump";

  static void AddTo(engine::MeshLibrary& library);
};
