#pragma once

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

 private:
  int width_ = 540;
  int height_ = 960;
  float dpi_ = 160.f;
};

}  // namespace engine
