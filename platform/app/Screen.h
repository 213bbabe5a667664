#pragma once
#include <optional>

#include "platform/ui/Rect.h"

namespace engine {

// The drawing surface in pixels; the window backend keeps it current.
class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes below one pixel (a minimised window) read as one, so code that
  // divides by the size stays finite.
  void SetSize(int width, int height);

  float dpi() const { return dpi_; }
  void SetDpi(float dpi);

  // The part of the screen nothing covers (no notch, rounded corner or home
  // indicator), in pixels with the origin at the bottom left. The whole
  // screen until a backend says otherwise; always inside the screen, and
  // kept inside it when the screen shrinks.
  Rect safeArea() const;
  void SetSafeArea(Rect pixels);
  // The same from the insets a device reports at each edge.
  void SetSafeAreaInsets(float left, float top, float right, float bottom);
  void ClearSafeArea() { safeArea_.reset(); }

 private:
  int width_ = 540;
  int height_ = 960;
  float dpi_ = 160.f;
  std::optional<Rect> safeArea_;
};

}  // namespace engine
