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

Rect Screen::safeArea() const {
  const Rect full{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  if (!safeArea_) return full;
  const float x0 = std::clamp(safeArea_->xMin(), 0.f, full.width);
  const float y0 = std::clamp(safeArea_->yMin(), 0.f, full.height);
  const float x1 = std::clamp(safeArea_->xMax(), x0, full.width);
  const float y1 = std::clamp(safeArea_->yMax(), y0, full.height);
  // Nothing left (insets wider than the screen) means the device's figures are wrong, not that nothing shows.
  if (x1 - x0 < 1.f || y1 - y0 < 1.f) return full;
  return Rect::MinMax({x0, y0}, {x1, y1});
}

void Screen::SetSafeArea(Rect pixels) {
  const bool finite = std::isfinite(pixels.x) && std::isfinite(pixels.y) && std::isfinite(pixels.width) &&
                      std::isfinite(pixels.height);
  if (!finite) return;
  safeArea_ = pixels;
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  const auto inset = [](float v) { return std::isfinite(v) ? std::max(v, 0.f) : 0.f; };
  left = inset(left);
  top = inset(top);
  right = inset(right);
  bottom = inset(bottom);
  SetSafeArea({left, bottom, static_cast<float>(width_) - left - right, static_cast<float>(height_) - top - bottom});
}

}  // namespace engine
