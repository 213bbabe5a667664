#pragma once
#include "platform/core/Component.h"
#include "platform/events/ScopedSubscription.h"

namespace ZIDIV {
class Coin;
}

// The player's basket: it slides along the ground under the finger the
// kit's touch controller follows, and keeps the coins that fall into it.
class Basket : public engine::Component {
 public:
  float halfTrack = 3.5f;  // how far left and right of the middle it goes, world units

  int caught() const { return caught_; }
  void Empty() { caught_ = 0; }

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Where the basket stands for a finger at this normalised screen x.
  float TrackX(float normalisedX) const;

 private:
  int caught_ = 0;
  engine::ScopedSubscription drag_;
};
