#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "app/scenes/ZombieLook.h"

namespace engine {
class GameObject;
class Image;
class Transform;
class WorldText;
}  // namespace engine

class Weapon;

// What the player's view adds to play, all presentation: the camera aims
// no lower than the wave's waists and never closer than a few steps ahead (so an
// overrun gun keeps the zombies in view rather than tipping to the floor),
// turns down onto a zombie at the gun so the player sees what strikes it,
// shakes a little on an explosion and on a hit to the gun unless the
// player asked for reduced motion ("ReduceMotion" 1), flashes a hit marker
// on the reticle when a bullet hits a zombie, and lays out the parts'
// health read-outs at a readable size without one covering another.
class PlayView : public engine::System {
 public:
  static constexpr float kLabelPixels = 25;      // the read-outs' line height on screen
  static constexpr float kAimHeight = 1.f;        // the least height aimed at: a zombie's waist, not its feet
  static constexpr float kNearestAim = 8.f;       // ahead of the camera, on the ground plane
  static constexpr float kMarkerSeconds = 0.18f;
  static constexpr float kAtTheGun = 2.5f;     // a zombie this near the gun is striking it, or about to
  static constexpr float kPullSeconds = 0.4f;  // the view's turn onto one
  // A read-out with no room looks again only this many frames later, or once
  // its zombie has moved this far on screen: in a dense crowd most have none,
  // and looking costs a dozen tries each.
  static constexpr int kRetryFrames = 6;
  static constexpr float kRetryPixels = 6.f;

  using System::System;
  int order() const override { return 100; }  // after tweens move the look-at point

  // The scene's pieces; a scene load lets go of them.
  void Attach(engine::Transform* lookAtPoint, engine::GameObject* aim, Weapon* weapon,
              std::vector<engine::Image*> hitMarker);
  void Add(ZombieLook& zombie);
  void Remove(ZombieLook& zombie);

  // The shake's offset this frame, world units (zero with reduced motion).
  engine::Vector3 shake() const { return shakeOffset_; }
  float markerAlpha() const { return marker_; }
  void Shake(float amplitude);
  // Whether anyone sees the view: a run nobody watches (headless) lays out no read-outs.
  void SetWatched(bool watched) { watched_ = watched; }

  void Frame() override;
  void LateFrame() override;
  void SceneUnloading() override;

 private:
  struct Placed {
    float x0, y0, x1, y1;
  };
  void LayOutLabels();
  // Whether a box would cover none placed so far, and placing it: the placed
  // boxes are kept in screen cells, so a crowd's labels each look at their
  // neighbours rather than at every label placed before them.
  bool Clear(const Placed& box) const;
  static bool Overlap(const Placed& a, const Placed& b);
  void Place(const Placed& box);
  template <class Visit>
  void ForCells(const Placed& box, Visit visit) const;
  // Where the living zombie nearest the gun stands, if one is at it.
  std::optional<engine::Vector3> NearestAtTheGun();
  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
  };
  static Pose PoseOf(const engine::Transform& t);

  engine::Transform* lookAtPoint_ = nullptr;
  engine::Ref<engine::GameObject> aim_;
  Weapon* weapon_ = nullptr;
  int weaponHealth_ = 0;
  std::vector<engine::Image*> marker_images_;
  std::vector<ZombieLook*> zombies_;
  engine::ScopedSubscription explosions_;
  float shakeLeft_ = 0, shakeAmplitude_ = 0, shakeClock_ = 0;
  engine::Vector3 shakeOffset_;
  float marker_ = 0;
  bool watched_ = true;
  float attackPull_ = 0;  // 0: the view on the wave, 1: on the zombie at the gun
  engine::Vector3 attackerAt_;
  int layoutFrame_ = 0;
  struct Label {
    ZombieLook::Piece* piece;
    engine::WorldText* text;
    engine::Vector3 at;  // screen point of its part: pixels, and depth in z
    float standingX, standingY;  // its zombie's screen point
    float alpha;
    float width;  // of its box, pixels
    Pose part;    // the read-out hangs under its part
  };
  std::vector<Label> labels_;
  std::vector<Placed> placed_;
  struct CellEntry {
    int box, next;
  };
  std::vector<int> cellHeads_;  // per hashed cell, its first entry (-1: none)
  std::vector<CellEntry> cellEntries_;
};
