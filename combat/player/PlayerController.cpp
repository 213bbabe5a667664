/*
 * Update turns the stick into a push and a heading, and FixedUpdate hands both to the rigid body,
 * so targetVelocity and targetRotation carry the input from frames to physics steps. Awake must
 * have found the body and the camera before either runs. While inactive, the position and the
 * animation speed are still published, but no force or rotation is applied.
 */
#include "combat/player/PlayerController.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/packages/databank/JoystickData.h"
#include "platform/packages/databank/TransformData.h"
#include "platform/packages/databank/Vector3Data.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

const int PlayerController::Velocity = engine::Animator::StringToHash("Velocity");

namespace {

// A designer setting left empty fails loudly where it is first used.
template <class T>
T& Need(T* setting, const char* field) {
  if (!setting) throw std::logic_error(std::string("PlayerController: ") + field + " is not set");
  return *setting;
}

engine::Quaternion NormalizedOrIdentity(engine::Quaternion q) {
  const float length = std::sqrt(engine::Quaternion::Dot(q, q));
  // Dividing by a length near zero would give unusable parts, hence the early return. Otherwise
  // each part is divided by the length: {0, 0, 0, 2} becomes {0, 0, 0, 1}.
  if (length < engine::Mathf::Epsilon) return engine::Quaternion::identity();
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

void PlayerController::Awake() {
  Need(playerTransform.get(), "playerTransform").SetValue(engine::WeakTransform(transform()));
  rb = GetComponentInChildren<engine::Rigidbody>();
  mainCam = engine::Camera::main(world());
}

void PlayerController::OnEnable() {
  joystickSubscription_ = Need(joystickData.get(), "joystickData")
                              .changed.SubscribeScoped([this](const engine::JoystickInput& input) { OnJoystickChanged(input); });
}

// Pairs with OnEnable, so a disabled controller no longer listens and enabling it again starts a
// fresh subscription.
void PlayerController::OnDisable() { joystickSubscription_.Reset(); }

void PlayerController::OnJoystickChanged(const engine::JoystickInput&) {}

void PlayerController::Update() {
  if (active) {
    engine::Vector2 v = Need(joystickData.get(), "joystickData").stick();
    if (normalized) {
      const float length = v.magnitude();
      // With normalized set, a slight push counts as a full one; a stick at rest gives zero
      // instead of a division by zero.
      v = length > 0.00001f ? v / length : engine::Vector2{};
    }
    const float yaw = Need(mainCam.get(), "the main camera").transform().eulerAngles().y;
    // The minus turns the stick the same way round as the camera's yaw. At a yaw of 90, c is 0 and
    // s is -1, so stick up (0, 1) becomes (1, 0), which is world +x.
    const float theta = -yaw * engine::Mathf::Deg2Rad;
    const float c = std::cos(theta), s = std::sin(theta);
    inputDirection = {v.x * c - v.y * s, v.x * s + v.y * c};
    targetVelocity = engine::Vector3{inputDirection.x, 0.f, inputDirection.y} * speed;
  } else {
    inputDirection = {};
    targetVelocity = {};
  }
  // A target this small gives no dependable direction, so the last heading is kept and the
  // character goes on facing the way it last moved.
  if (targetVelocity.magnitude() > 0.1f) {
    const engine::Quaternion heading = engine::Quaternion::LookRotation(targetVelocity, engine::Vector3::up());
    targetRotation = engine::Quaternion::Slerp(targetRotation, heading, 10.f * world().time().deltaTime());
  }
  Need(playerPosition.get(), "playerPosition").SetValue(transform().position());
  Need(animator.get(), "animator")
      .SetFloat(Velocity, Need(rb.get(), "a rigid body on the character").velocity().magnitude() * animationVelocityFactor);
}

void PlayerController::FixedUpdate() {
  if (!active) return;
  engine::Rigidbody& body = Need(rb.get(), "a rigid body on the character");
  // Despite its name, targetVelocity is applied as an acceleration, so speed builds up over the
  // steps while the stick is held.
  body.AddForce(targetVelocity, engine::ForceMode::Acceleration);
  body.SetRotation(NormalizedOrIdentity(targetRotation));
}
