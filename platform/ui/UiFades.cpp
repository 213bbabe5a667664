#include "platform/ui/UiFades.h"

#include "platform/packages/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine::Tweens {

// The tween is bound to the widget, so the captured reference never outlives it.
Tween Fade(Graphic& graphic, float to, float duration) {
  return Float(
      graphic, [&graphic] { return graphic.color().a; },
      [&graphic](float a) { graphic.SetColor(graphic.color().WithAlpha(a)); }, to, duration);
}

Tween Fade(CanvasGroup& group, float to, float duration) {
  return Float(
      group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, to, duration);
}

}  // namespace engine::Tweens
