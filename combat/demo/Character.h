#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class GameObject;
class Material;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// A character that walks forward on its own once the kit's game starts,
// with a small sideways drift, a speed set by its body state, checkpoints,
// a turn round on arrival and a stop on defeat. Derived characters add
// steering, slaps, respawns and invisibility; the fields for those are
// declared here for them.
class Character : public engine::Component {
 public:
  enum class eBodyState { normal = 0, leftLeg = 1, rightLeg = 2, noLegs = 3, noMembers = 4 };
  enum class eBodyColor { cyan = 0, blue = 1, green = 2, purple = 3, red = 4, yellow = 5 };

  struct BodyStateValue {
    eBodyState bodyState = eBodyState::normal;
    float speedFactor = 5.f;
  };
  struct RagdollPart {
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
  };

  bool isMoving = false;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> groundMark;
  engine::Ref<engine::ParticleSystem> slapOnLeftParticle, slapOnRightParticle;
  eBodyState bodyState = eBodyState::normal;
  eBodyColor bodyColor = eBodyColor::cyan;

 protected:
  float rotationSpeed = 20.f;
  float delayToRespawn = 1.f;
  float maxHorizontalValue = 0.8f;
  float speedMultiplicator = 10.f;
  float durationSlapped = 1.f;
  float durationInvisibility = 0.6f;

 public:
  std::vector<BodyStateValue> bodyStateValues;

 protected:
  // Empty when no entry of bodyStateValues matches the body state.
  std::optional<BodyStateValue> currentBodyStateValue;

 public:
  std::vector<RagdollPart> ragdollParts;

 protected:
  std::function<void()> DoAction;
  float currentSpeed = 0.f;
  engine::Vector3 direction;  // sideways drift (x), vertical (y), forward factor (z)
  bool isDefeated = false;
  engine::Vector3 checkPointPosition;
  bool input = false;  // set by a derived class while it steers; without it the drift decays
  bool isArrived = false;
  float cooldownInvisibility = 0.f;

 public:
  bool isInvisibility = false;
  bool slapOnLeft = false, slapOnRight = false;
  int rank = 0;
  bool isSlapped = false;
  std::shared_ptr<engine::Material> baseBalloonMaterial, explodeBalloonMaterial;

 protected:
  std::string animIsWalking = "isWalking";

 public:
  // Designer values a derived or scene-built character may set.
  void SetMaxHorizontalValue(float value) { maxHorizontalValue = value; }
  void SetSpeedMultiplicator(float value) { speedMultiplicator = value; }
  void SetDurationInvisibility(float value) { durationInvisibility = value; }

  void Awake() override {}
  void Start() override;
  // Public only because the loop finds per-frame hooks by type; derived classes override it.
  void Update() override;

 protected:
  void OnDestroy() override;
  virtual void GameManager_OnGameStart();
  virtual void GameManager_OnGameEnd(bool _success);

 public:
  virtual void SetModeMove();
  virtual void SetModeVoid();

 protected:
  virtual void DoActionMove();
  virtual void Move();

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  virtual void Arrived();
  void DoDefeated();

 private:
  engine::ScopedSubscription gameEndSubscription_, gameStartSubscription_;
};
