#pragma once

namespace engine {
class World;
}
struct CatchScene;

// Plays Coin Catch through the input alone, as a finger would: taps the
// menu, then keeps one finger down and slides it under the coin nearest the
// ground.
class CatchBot {
 public:
  void Act(engine::World& world, const CatchScene& scene);

 private:
  bool pressed_ = false;    // the pointer is down on the menu
  bool touching_ = false;   // the finger is down in a round
};
