#include "Basket.h"

#include <algorithm>

#include "kit/presentation/Coin.h"
#include "kit/touch/Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Basket::Awake() {
  // The controller's events are static: the basket unsubscribes when it goes.
  drag_ = ZIDIV::Controller::OnTouchDrag.SubscribeScoped([this](engine::Vector2 at) {
    engine::Vector3 position = transform().position();
    position.x = TrackX(at.x);
    transform().SetPosition(position);
  }, this);
}

void Basket::OnDestroy() { drag_.Reset(); }

float Basket::TrackX(float normalisedX) const {
  return (std::clamp(normalisedX, 0.f, 1.f) * 2.f - 1.f) * halfTrack;
}

void Basket::OnTriggerEnter(engine::Collider& other) {
  auto* coin = other.GetComponent<ZIDIV::Coin>();
  auto* body = other.GetComponent<engine::Rigidbody>();
  if (!coin || !body || body->isKinematic()) return;  // a kept coin stays counted once
  // Kept in the basket: it rides along until the round collects it, and no
  // longer collides, or the basket's moves would fling the coins that follow.
  body->SetIsKinematic(true);
  other.SetEnabled(false);
  coin->transform().SetParent(&transform(), true);
  ++caught_;
}
