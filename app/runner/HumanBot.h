#pragma once
#include <cstdint>
#include <vector>

#include "app/content/GameConfig.h"
#include "app/runner/WindowTapper.h"
#include "platform/core/Ref.h"
#include "platform/math/Random.h"
#include "platform/math/Vector2.h"

class BodyPart;

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Plays as a casual player does, through the input model only. It reads the
// screen a few times a second and works from what it last saw in between; it
// needs a reaction time before it goes for a new target, prefers the zombie
// nearest the gun among those coming at it, drags with a finger's limited speed, misses by a little,
// and now and then lifts its finger. It learns how far the reticle moves for
// a drag from watching it, as a person gets the feel of the controls. Seeded:
// the same seed and frame time give the same game.
class HumanBot {
 public:
  // With `shop`, it buys upgrades between levels, cheapest first.
  HumanBot(const GameConfig::HumanBot& settings, std::uint32_t seed, bool shop = false);

  // Feeds this frame's finger; call before the frame runs.
  void Act(engine::World& world, float deltaTime);

 private:
  struct Seen {
    engine::Ref<BodyPart> head;
    engine::Vector2 screen;  // where it showed at the last look
    float gunDistance = 0;
    engine::Vector3 position;  // in the world, to tell the ones coming from the ones standing
    bool coming = false;
  };

  void Look(engine::World& world);
  void Choose(engine::Vector2 reticle);
  void Plan(engine::Vector2 reticle, engine::Vector2 screen);
  void Press(engine::World& world, bool held);
  // The finger goes back to the middle of the screen; where it was headed moves with it.
  void Recentre(engine::Vector2 screen);
  float Gaussian();

  GameConfig::HumanBot settings_;
  engine::Random random_;
  WindowTapper tapper_;

  engine::Ref<engine::GameObject> reticle_;
  engine::Ref<engine::GameObject> weapon_;
  std::vector<Seen> seen_;
  std::vector<Seen> seenBefore_;
  std::vector<BodyPart*> parts_;  // a look's scratch
  engine::Ref<BodyPart> target_;
  float untilLook_ = 0;
  float reaction_ = 0;     // time left before the finger follows a new target
  float lifted_ = 0;       // time left with the finger up
  engine::Vector2 finger_;
  engine::Vector2 goal_;   // where the finger is headed
  bool down_ = false;
  bool recentre_ = false;  // the drag would leave the screen: lift and start again from the middle
  // Reticle pixels per finger pixel on each axis, as learned by watching.
  engine::Vector2 gain_{1, 1};
  engine::Vector2 lastReticle_, lastFinger_;
  bool heldSinceLook_ = false;
};
