/*
 * Checks GlMeshBatch::CoversNoPixel, which takes a triangle's corners in pixels and the screen's
 * size and says whether it can be left out. A wrong true loses pixels; a wrong false only draws a
 * triangle for nothing.
 */
#include "platform/render/backend/GlMeshBatch.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Pixel centres sit at whole pixels and a half; a triangle colours a pixel only where it holds its centre.
TEST(GlMeshBatchSieve, LeavesOutOnlyTrianglesThatCanColourNoPixel) {
  // Stands for a corner with no place on the screen; such a triangle must be kept.
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // From x 10.6 to 11.4 lies between the centres 10.5 and 11.5, so no height helps; starting at
  // exactly 10.5 already counts as reaching one.
  const struct {
    const char* what;
    float a[2], b[2], c[2];
    bool coversNone;
  } cases[] = {
      {"between four centres", {10.6f, 20.6f}, {11.4f, 20.6f}, {11.f, 21.4f}, true},
      {"thin, across centres but between two columns", {10.6f, 5.f}, {11.4f, 5.f}, {11.f, 40.f}, true},
      {"thin, between two rows", {5.f, 20.6f}, {60.f, 20.9f}, {30.f, 21.4f}, true},
      {"small round one centre", {10.2f, 20.2f}, {10.9f, 20.2f}, {10.5f, 20.9f}, false},
      {"its box just reaches a centre", {10.5f, 20.5f}, {11.2f, 20.5f}, {11.f, 21.2f}, false},
      {"large", {0, 0}, {500, 10}, {40, 900}, false},
      {"wholly left of the screen", {-30, 10}, {-2, 10}, {-10, 50}, true},
      {"wholly above the screen", {10, 961}, {40, 990}, {20, 1000}, true},
      {"partly on the screen", {-30, 10}, {3, 10}, {-10, 50}, false},
      {"a corner behind the eye", {kNan, 0}, {10.6f, 20.6f}, {11.4f, 20.6f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GlMeshBatch::CoversNoPixel(c.a, c.b, c.c, 540, 960), c.coversNone) << c.what;
}

}  // namespace
}  // namespace engine
