/*
 * Blinks a text by rewriting its colour each frame, with an alpha that a curve and a triangle wave
 * derive from the game clock.
 */
#include "kit/presentation/UIIdleAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace ZIDIV {

engine::Text* UIIdleAnimation::target() const {
  if (engine::Text* text = textToBlink.get()) return text;
  return TMProTextToBlink.get();
}

void UIIdleAnimation::Awake() {
  if (engine::Text* text = target()) textColor = text->color();
}

float UIIdleAnimation::BlinkAlpha(float v) {
  // Using floor keeps r between 0 and 2 for negative phases too: v = -0.5 gives r = 1.5 and alpha
  // 0.5.
  const float r = v - 2.f * std::floor(v / 2.f);
  return 1.f - std::fabs(std::min(r, 2.f) - 1.f);
}

void UIIdleAnimation::Update() {
  textColor.a = BlinkAlpha(curve.Evaluate(static_cast<float>(world().time().time())));
  if (engine::Text* text = target()) text->SetColor(textColor);
}

}  // namespace ZIDIV
