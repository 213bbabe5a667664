#include "platform/app/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Screen::SetDpi(float dpi) {
  // An unknown density keeps the last one rather than turning into zero.
  if (std::isfinite(dpi) && dpi > 0.f) dpi_ = dpi;
}

}  // namespace engine
