#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// Blinks a text: each frame the curve, read at the game clock, gives a phase
/// whose triangle wave of period 2 is the text's alpha (0 at even values, 1 at
/// odd ones). The text keeps the colour it had when this was created.
class UIIdleAnimation : public engine::Component {
 public:
  engine::AnimationCurve curve;  ///<  the game clock to a blink phase
  engine::Ref<engine::Text> textToBlink;       ///< takes precedence
  engine::Ref<engine::Text> TMProTextToBlink;  ///< used when textToBlink is missing

 private:
  engine::Color textColor{0, 0, 0, 0};

 public:
  void Awake() override;
  void Update() override;

  /// The alpha of a blink phase.
  static float BlinkAlpha(float v);
  /// The text's colour as taken at creation; only its alpha changes each frame.
  engine::Color color() const { return textColor; }

 private:
  engine::Text* target() const;
};

}  // namespace ZIDIV
