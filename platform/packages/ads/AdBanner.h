#pragma once
#include "platform/math/Color.h"

namespace engine {

// The banner strip along the bottom of the screen, as a renderer draws it:
// full width, `height` pixels tall, in `background` while `visible`.
struct AdBanner {
  bool requested = false;
  bool loaded = false;
  bool visible = false;
  Color background = Color::white();
  float height = 50.f;
};

}  // namespace engine
