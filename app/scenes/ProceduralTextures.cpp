/*
 * Paints four square grey textures texel by texel and adds them to the library. Hash gives
 * repeatable random values, Noise blends them smoothly, and Fbm layers several scales of Noise.
 * Each pattern is a function from texel to brightness, which Make runs over the whole image.
 * Nothing depends on time or stored state, so every run paints the same pictures.
 */
#include "app/scenes/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/TextureLibrary.h"

namespace {

// The patterns rely on this size: 32-texel courses and rivet cells and 64-texel blocks divide it
// evenly.
constexpr int kSize = 128;

// Mixes the inputs in unsigned arithmetic, where overflow simply wraps, and scales the low 16 bits
// to 0 to 1, both ends included.
float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

// Value noise that wraps at `period` cells, so a tiled texture shows no seam.
float Noise(float x, float y, int period, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The double remainder keeps negative cells in range: with period 4, cell -1 becomes 3.
  const auto at = [&](int i, int j) {
    return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  // Eases the blend so its slope is zero at cell borders; a straight blend would show the grid as
  // creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Octaves of noise over the texture, 0 to 1.
float Fbm(int px, int py, int cells, int octaves, int seed) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cell count and passes the same number as the period, so all of them
    // wrap at the image's edge.
    const float scale = static_cast<float>(cells << o) / kSize;
    sum += amplitude * Noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, cells << o, seed + o);
    weight += amplitude;
    amplitude *= 0.5f;
  }
  // Dividing by the summed amplitudes, 1.875 for four octaves, keeps the result within 0 to 1.
  return sum / weight;
}

engine::Texture Make(std::string name, const std::function<float(int, int)>& grey) {
  engine::Texture texture{std::move(name), kSize, kSize, {}};
  texture.rgba.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Patterns may overshoot, as the light gravel does; without the clamp the byte conversion
      // would go out of range.
      const float g = std::clamp(grey(x, y), 0.f, 1.f);
      std::uint8_t* p = texture.rgba.data() + (y * kSize + x) * 4;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(g * 255.f + 0.5f);
      p[3] = 255;
    }
  }
  return texture;
}

}  // namespace

void ProceduralTextures::AddTo(engine::TextureLibrary& library) {
  library.Add(Make("ground", [](int x, int y) {
    const float body = 0.78f + 0.22f * Fbm(x, y, 4, 4, 11);
    // Cracks: where a ridge of noise runs thin.
    const float ridge = std::fabs(Fbm(x, y, 3, 3, 23) - 0.5f);
    const float crack = ridge < 0.018f ? 0.72f : 1.f;
    const float gravel = Hash(x, y, 5) > 0.985f ? 0.8f : (Hash(x, y, 6) > 0.99f ? 1.08f : 1.f);
    return body * crack * gravel;
  }));
  library.Add(Make("wall", [](int x, int y) {
    // Four courses of two blocks, every other course shifted by half a block.
    const int course = y / 32;
    // Odd courses shift by 32, so in course 1 a block begins at x 32 instead of 0.
    const int bx = (x + (course % 2) * 32) % 64, by = y % 32;
    const bool mortar = bx < 3 || by < 3;
    const float grain = 0.82f + 0.18f * Fbm(x, y, 8, 3, 31);
    const float block = 0.9f + 0.1f * Hash((x + (course % 2) * 32) / 64, course, 7);
    const float grime = 0.8f + 0.2f * std::min(1.f, static_cast<float>(y) / 50.f);
    return (mortar ? 0.62f : grain * block) * grime;
  }));
  library.Add(Make("crate", [](int x, int y) {
    const bool frame = x < 10 || x >= kSize - 10 || y < 10 || y >= kSize - 10;
    const bool brace = std::abs(x - y) < 7;
    const int plank = y / 27;
    // Dividing y by far less than x stretches the noise into streaks along x. The plank's number
    // changes the seed, so the grain breaks at each seam.
    const float grain = 0.8f + 0.2f * Noise(static_cast<float>(x) / 24.f, static_cast<float>(y) / 2.5f, 6, 41 + plank);
    const bool seam = !frame && !brace && y % 27 < 2;
    // Matches texels 4 to 6, 63 to 65 and 122 to 124 on both axes; limited to the frame, that
    // gives eight nails, at the corners and mid-sides.
    const float nail = (frame && (x % 59 > 3 && x % 59 < 7) && (y % 59 > 3 && y % 59 < 7)) ? 0.5f : 1.f;
    return (seam ? 0.55f : grain * (frame || brace ? 1.f : 0.88f)) * nail;
  }));
  library.Add(Make("metal", [](int x, int y) {
    const float brushed = 0.86f + 0.1f * Noise(static_cast<float>(x) / 1.5f, static_cast<float>(y) / 40.f, 86, 51);
    const float wear = 0.9f + 0.1f * Fbm(x, y, 4, 3, 53);
    // Measures from the centre of each 32-texel cell, giving sixteen rivets.
    const int rx = x % 32 - 16, ry = y % 32 - 16;
    const bool rivet = rx * rx + ry * ry < 9;
    return rivet ? 1.f : brushed * wear;
  }));
}
