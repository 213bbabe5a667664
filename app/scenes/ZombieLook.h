#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/ScopedSubscription.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
class WorldText;
}  // namespace engine

class BodyPart;
class Enemy;
namespace Project_::Scripts_ {
class Wave;
}

// How a zombie shows what happens to it, without touching the rules: a
// part that takes a bullet flashes white for a moment, a part that comes
// off leaves a raw stump on what held it, and a dead zombie topples over
// on its face (one that crawled just sinks flat) and lies still. Its parts'
// health read-outs are laid out on screen by the play view.
class ZombieLook : public engine::Behaviour {
 public:
  // What the view and the look read of every zombie every frame come first,
  // beside the loop's own flags: in a crowd each further line is a wait.
  Enemy* enemy = nullptr;

 private:
  Project_::Scripts_::Wave* wave_ = nullptr;
  int hits_ = 0;
  bool flashing_ = false;  // some piece still fades from white
  bool lost_ = false;      // a part came off since its stumps were looked at
  bool falling_ = false;
  bool crawled_ = false;

 public:
  struct Piece {
    BodyPart* part = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::WorldText* label = nullptr;
    float lastHealth = 0;
    float flash = 0;
    // The play view's note of a read-out that found no room: where its zombie
    // stood on screen then, and the frame it looks again.
    float hiddenX = 0, hiddenY = 0;
    int retryFrame = 0;
    bool cleared = false;  // the view set its alpha to 0 and nothing since
  };
  struct Stump {
    BodyPart* lost = nullptr;    // the part whose loss shows it
    BodyPart* holder = nullptr;  // the part it sits on; none: the body itself
    engine::GameObject* stump = nullptr;
  };

  engine::Transform* body = nullptr;  // the animated body, which falls
  std::vector<Stump> stumps;

  static constexpr float kFlashSeconds = 0.12f;
  static constexpr float kFallSeconds = 0.6f;

  const std::vector<Piece>& pieces() const { return pieces_; }
  std::vector<Piece>& pieces() { return pieces_; }
  // 0 standing, 1 lying.
  float fallen() const { return fallen_; }
  // Its wave has started it: a wave still waiting in the distance shows no numbers yet.
  bool walking() const;
  // Parts hit since the last call.
  int TakeHits();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Hurt(std::size_t piece);

  std::vector<Piece> pieces_;
  std::vector<engine::ScopedSubscription> heard_;  // each part's hits and loss
  float fallen_ = 0;
};
