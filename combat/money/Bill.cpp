/*
 * Throws the bill with a random push and spin when it spawns, then chains a delay, a shrink and a
 * completion callback that pays the money.
 */
#include "combat/money/Bill.h"

#include "flow/money/MoneyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/packages/tween/Tweens.h"
#include "platform/physics/Rigidbody.h"

namespace Project_::Scripts_ {

void Bill::Awake() { _rigidbody = GetComponent<engine::Rigidbody>(); }

void Bill::OnSpawn() {
  engine::Random& random = world().random();
  // The sideways parts scale with force but stay below the upward one: a force of 4 gives -2 to 2
  // sideways and 4 up.
  const float a = random.Range(-0.5f, 0.5f);
  const float b = random.Range(-0.5f, 0.5f);
  _rigidbody->AddForce({a * force, force, b * force}, engine::ForceMode::VelocityChange);
  const float c = random.Range(-1.f, 1.f);
  const float d = random.Range(-1.f, 1.f);
  _rigidbody->AddTorque({c * force, force, d * force}, engine::ForceMode::VelocityChange);
  engine::Trace(world(), "bill_spawned");
  engine::Tweens::DelayedCall(*this, 1.f, [this] {
    engine::World* w = &world();
    // The callback captures the world rather than the bill, so paying does not touch the bill
    // again.
    engine::Tweens::Scale(transform(), 0.f, 0.25f).SetUpdate(true).OnComplete([w] { MoneyManager::Instance(*w)->AddMoney(10, false, true); });
  }, true);
}

}  // namespace Project_::Scripts_
