#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A picture of the framebuffer: RGB, rows from the top.
struct CapturedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // The pixel at (x, y) with the origin at the bottom left, as screen
  // positions are given; black outside the picture.
  std::array<std::uint8_t, 3> At(int x, int y) const;
};

class FramebufferCapture {
 public:
  // The back buffer as drawn so far this frame (read before the swap).
  static CapturedImage Read(int width, int height);
  // A PNG written whole or not at all (an old file stays as it was).
  static bool WritePng(const CapturedImage& image, const std::filesystem::path& path, std::string* error);
};

}  // namespace engine
