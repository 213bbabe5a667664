#pragma once

namespace engine {
class MeshLibrary;
}

// The mounted gun as meshes: the part that turns and kicks (receiver,
// jacketed barrel with a muzzle brake, ammunition box, spade grips,
// sights, the cradle's arms), in the gun's own space with the muzzle
// along +z; and the mount that stands still (pedestal, tripod, pivot and a
// half ring of sandbags), from the weapon's foot. Metal takes the base
// colour; canvas, rubber and brass keep their own.
class GunModel {
 public:
  static constexpr const char* kGun = "gun";
  static constexpr const char* kMount = "gun mount";

  // `height`: from the weapon's foot up to the gun's pivot; `footHeight`:
  // the weapon's foot above the ground.
  static void AddTo(engine::MeshLibrary& library, float height, float footHeight);
};
