/*
 * Runs a character as a small state machine: DoAction holds the current mode, and Update calls it
 * each frame until SetModeVoid empties it. Start picks the speed entry and quiets the ragdoll, and
 * the game-start event switches to moving. Move then limits the drift, works out the speed and
 * drives the animator and controller. Triggers record checkpoints or lead to Arrived, while
 * DoDefeated ends movement for good unless a later call sets a mode again.
 */
#include "combat/demo/Character.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kit/game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/packages/tween/Tweens.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kCheckpointLayer = 11;
constexpr int kRagdollLayer = 13;
const char* const kArrivalTag = "Arrival";

template <class T>
T& Need(T* setting, const std::string& owner, const char* field) {
  if (!setting) throw std::logic_error("Character on '" + owner + "': " + field + " is not set");
  return *setting;
}

}  // namespace

void Character::Start() {
  // Both handlers capture this, so the subscriptions are kept in members and released in
  // OnDestroy, before the events could call a destroyed character.
  gameEndSubscription_ = ZIDIV::GameManager::OnGameEnd.SubscribeScoped([this](bool success) { GameManager_OnGameEnd(success); });
  gameStartSubscription_ = ZIDIV::GameManager::OnGameStart.SubscribeScoped([this] { GameManager_OnGameStart(); });

  const auto match = std::find_if(bodyStateValues.begin(), bodyStateValues.end(),
                                  [this](const BodyStateValue& v) { return v.bodyState == bodyState; });
  // The entry is copied, so later edits to bodyState or bodyStateValues do not change the speed by
  // themselves. With no match it stays empty and Move throws.
  if (match != bodyStateValues.end()) currentBodyStateValue = *match;

  checkPointPosition = transform().position();

  for (const RagdollPart& part : ragdollParts) {
    engine::Collider* c = part.collider.get();
    engine::Rigidbody* body = part.rigidbody.get();
    if (c) c->SetEnabled(false);
    if (body) body->SetIsKinematic(true);
    // The layer goes on the rigidbody's object when there is one, otherwise on the collider's; a
    // part with neither is skipped.
    if (engine::Component* on = body ? static_cast<engine::Component*>(body) : c) on->gameObject().SetLayer(kRagdollLayer);
  }
}

void Character::OnDestroy() {
  gameEndSubscription_.Reset();
  gameStartSubscription_.Reset();
}

void Character::GameManager_OnGameStart() { SetModeMove(); }

void Character::GameManager_OnGameEnd(bool) {}

void Character::SetModeMove() {
  isMoving = true;
  // The lambda calls a virtual method, so a derived class's own DoActionMove runs here too.
  DoAction = [this] { DoActionMove(); };
}

void Character::SetModeVoid() {
  DoAction = nullptr;
  isMoving = false;
}

void Character::Update() {
  if (DoAction) DoAction();
  // Defeat freezes this timer. At the default 0.6 s and 60 frames a second it runs out after about
  // 36 frames, and it returns to zero so the next spell gets its full length.
  if (isInvisibility && !isDefeated) {
    cooldownInvisibility += world().time().deltaTime();
    if (cooldownInvisibility >= durationInvisibility) {
      cooldownInvisibility = 0.f;
      isInvisibility = false;
    }
  }
}

void Character::DoActionMove() { Move(); }

void Character::Move() {
  direction.x = engine::Mathf::Clamp(direction.x, -maxHorizontalValue, maxHorizontalValue);
  direction.z = 1.f;
  if (!input) {
    // At 60 frames a second t is about 0.167, so a drift of 0.6 falls to 0.5 in one frame. The
    // clamp matters for frames longer than 0.1 s, which would otherwise overshoot zero and reverse
    // the drift.
    const float t = engine::Mathf::Clamp01(10.f * world().time().deltaTime());
    direction = engine::Vector3::Lerp(direction, {0.f, direction.y, 1.f}, t);
  }
  if (!currentBodyStateValue) throw std::logic_error("Character on '" + name() + "': no body state value for its body state");
  currentSpeed = currentBodyStateValue->speedFactor * speedMultiplicator;

  engine::Animator& anim = Need(animator.get(), name(), "animator");
  // The walk animation plays at its own pace whatever the speed: 1 while
  // there is any speed, 0 (not a division by zero) while there is none.
  anim.SetFloat("walkingSpeed", currentSpeed != 0.f ? currentSpeed / currentSpeed : 0.f);
  anim.SetBool(animIsWalking, isMoving);

  engine::CharacterController& body = Need(controller.get(), name(), "controller");
  // Only the forward part is scaled by speed: with the defaults, 5 * 10 gives 50 ahead, against at
  // most 0.8 sideways.
  if (body.enabled()) body.SimpleMove({direction.x, direction.y, direction.z * currentSpeed});
}

void Character::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer() == kCheckpointLayer) {
    checkPointPosition = other.transform().position();
  } else if (other.gameObject().CompareTag(kArrivalTag)) {
    Arrived();
  }
}

void Character::Arrived() {
  // A second arrival trigger must not start another turn.
  if (isArrived) return;
  isArrived = true;
  if (engine::GameObject* mark = groundMark.get()) mark->SetActive(false);
  Need(controller.get(), name(), "controller").SetEnabled(false);
  engine::Tweens::Rotate(transform(), {0.f, 180.f, 0.f}, 0.3f).SetDelay(rank == 1 ? 0.2f : 0.5f);
}

void Character::DoDefeated() {
  if (isDefeated) return;
  isDefeated = true;
  direction = {};
  SetModeVoid();
}
