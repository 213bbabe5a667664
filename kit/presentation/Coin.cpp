/*
 * Throws a coin with an impulse and later flies it to a point, where it counts itself and is
 * destroyed. AddForce needs the rigid body that Awake looks up, while the flight runs as a routine
 * on the coin and writes its transform each frame. The count goes into
 * CoinManager::totalCoinsNumber, which the manager sets to the saved balance before it launches
 * the flights.
 */
#include "kit/presentation/Coin.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kit/presentation/CoinManager.h"
#include "kit/presentation/CurrencyHUD.h"
#include "kit/sound/HapticManager.h"
#include "platform/compat/FloatChars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"

namespace ZIDIV {

void Coin::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody>();
  if (!coll) coll = GetComponent<engine::Collider>();
}

void Coin::AddForce(engine::Vector3 force) {
  transform().SetRotation(world().random().rotationUniform());
  engine::Rigidbody* body = rb.get();
  if (!body) {
    engine::Log::Error("Coin on '" + name() + "': no rigid body to throw");
    return;
  }
  // The offset is in world axes, so the random rotation set above does not move the point of
  // impact; pushing away from the centre is what adds spin to the jump.
  body->AddForceAtPosition(force, transform().position() + engine::Vector3{0, -1, 0}, engine::ForceMode::Impulse);
}

void Coin::LerpToAndDestroy(engine::Vector3 position, float time) { StartRoutine(LerpAndDestroy(position, time)); }

engine::Routine Coin::LerpAndDestroy(engine::Vector3 position, float time) {
  float elapsed = 0;
  engine::Transform& t = transform();
  const engine::Vector3 startPosition = t.position();
  const engine::Quaternion startRotation = t.rotation();
  const engine::Quaternion endRotation = world().random().rotationUniform();
  const engine::Vector3 startScale = t.localScale();
  while (elapsed < time) {
    elapsed += world().time().deltaTime();
    // The last step can pass 1: with time 1, elapsed going from 0.99 to 1.01 gives u = 1.01.
    // Position and rotation use the clamped value and end exactly on target, while scaleCurve
    // receives the raw one. A time of 0 or less skips the loop, so there is no division by zero
    // and the coin counts without moving.
    const float u = elapsed / time;
    const float clamped = std::clamp(u, 0.f, 1.f);
    t.SetPosition(engine::Vector3::Lerp(startPosition, position, clamped));
    t.SetRotation(engine::Quaternion::Nlerp(startRotation, endRotation, clamped));
    t.SetLocalScale(startScale * scaleCurve.Evaluate(u));
    co_await engine::NextFrame{};
  }
  CoinManager::totalCoinsNumber += 1;
  // The total has already risen, so a missing display or text widget costs only the update on
  // screen.
  if (CurrencyHUD* hud = CurrencyHUD::Instance) {
    if (engine::Text* text = hud->totalCoinsText.get()) text->SetText(FloatText(CoinManager::totalCoinsNumber));
  } else {
    engine::Log::Error("Coin on '" + name() + "': no CurrencyHUD to count onto");
  }
  HapticManager::CallHaptic(world(), Haptic::HapticTypes::LightImpact);
  world().Destroy(&gameObject());
}

std::string Coin::FloatText(float value) {
  // Whole values under 1e7 print as plain digits, so 12 gives "12", while 12.5, 1e7 and infinities
  // go on to FloatToChars. The bound also keeps the cast within the range of long long.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e7f) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  const auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

}  // namespace ZIDIV
