#pragma once
#include "platform/packages/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;

// Alpha fades of widgets on top of the tween package. Each reads the alpha
// it starts from when it starts running, and ends silently if its widget is
// destroyed first.
namespace Tweens {

// A widget's own colour alpha (an image's, a text's).
Tween Fade(Graphic& graphic, float to, float duration);
Tween Fade(CanvasGroup& group, float to, float duration);

}  // namespace Tweens
}  // namespace engine
