#pragma once
#include "platform/core/Component.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Vector2.h"

// Moves its widget to the mirror place across its parent while the player
// chose the left-handed layout, and back when they drop it: a button on the
// right for the thumb of a right hand sits on the left for a left one. The
// widget's place when it first shows is the right-handed one.
class LeftHandedMirror : public engine::Component {
 public:
  bool mirrored() const { return mirrored_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(bool mirrored);

  bool captured_ = false;
  bool mirrored_ = false;
  engine::Vector2 anchorMin_, anchorMax_, pivot_, position_;
  engine::ScopedSubscription watch_;
};
