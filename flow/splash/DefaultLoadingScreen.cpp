/*
 * Animates the mask's uniform scale over animationTime; both fades share one coroutine and differ
 * only in direction.
 */
#include "flow/splash/DefaultLoadingScreen.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/packages/levels/ValueInterpolation.h"
#include "platform/ui/RectTransform.h"

engine::Routine DefaultLoadingScreen::FadeIn() { return ScaleMask(maxScale, 0.f); }

engine::Routine DefaultLoadingScreen::FadeOut() { return ScaleMask(0.f, maxScale); }

engine::Routine DefaultLoadingScreen::ScaleMask(float from, float to) {
  // A missing mask is only logged: the interpolation still runs, so the fade takes the same time
  // without one.
  if (!mask) engine::Log::Error("DefaultLoadingScreen '" + name() + "': mask is not set");
  co_await engine::InterpolateValue<float>(
      world(), from, to, animationTime, [](const float& a, const float& b, float t) { return engine::Mathf::Lerp(a, b, t); },
      [this](const float& v) {
        // Looked up at each step, so a mask that goes away during the fade is skipped.
        if (engine::RectTransform* m = mask.get()) m->transform().SetLocalScale({v, v, v});
      });
}
