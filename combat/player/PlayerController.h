#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class Camera;
class JoystickData;
class Rigidbody;
class TransformData;
class Vector3Data;
struct JoystickInput;
}  // namespace engine

// Drives a physics character with the virtual joystick, relative to where
// the main camera looks, and turns it smoothly toward its travel. It
// publishes the character's transform once and its position every frame.
class PlayerController : public engine::Component {
 public:
  std::shared_ptr<engine::JoystickData> joystickData;
  std::shared_ptr<engine::Vector3Data> playerPosition;
  std::shared_ptr<engine::TransformData> playerTransform;
  engine::Ref<engine::Animator> animator;
  bool normalized = false;
  float speed = 100.f;  // units per second squared at full stick
  float animationVelocityFactor = 1.f;

  // The id of the animator float "Velocity".
  static const int Velocity;

 private:
  engine::Ref<engine::Rigidbody> rb;
  engine::Vector3 targetVelocity;
  // All zero until the stick is first pushed; read as the identity.
  engine::Quaternion targetRotation{0.f, 0.f, 0.f, 0.f};
  engine::Vector2 inputDirection;
  bool active = true;
  engine::Ref<engine::Camera> mainCam;

 public:
  bool Active() const { return active; }
  void SetActive(bool value) { active = value; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // The stick is polled each frame; the subscription only keeps the data bank's contract.
  void OnJoystickChanged(const engine::JoystickInput& input);

  engine::ScopedSubscription joystickSubscription_;
};
