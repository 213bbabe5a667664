#include "platform/ui/backend/WorldTextRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/backend/GlyphAtlas.h"

namespace engine {
namespace {

// A glyph's quad loses padding only where its outline has faded: none for a
// read-out a few pixels tall (its soft edge reaches the whole padding), more
// as it grows, never the whole padding, and none for a text behind the eye.
TEST(WorldTextRenderer, TrimsAGlyphsPaddingMoreAsItGrowsOnScreenButNeverAll) {
  const float pad = static_cast<float>(GlyphAtlas::kPadding);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float none : {0.f, -5.f, nan, 4.f, 10.f}) EXPECT_EQ(WorldTextRenderer::Trim(none), 0.f) << none;
  float previous = 0;
  for (float pixelsPerEm : {16.f, 24.f, 40.f, 80.f, 200.f, 2000.f}) {
    const float trim = WorldTextRenderer::Trim(pixelsPerEm);
    EXPECT_GE(trim, previous) << pixelsPerEm;
    EXPECT_LE(trim, pad - 1) << pixelsPerEm;
    previous = trim;
  }
  // The outline reaches past the glyph's edge at any size: the trim leaves it room.
  EXPECT_GT(previous, 0.f);
  EXPECT_LT(previous, pad - (GlyphAtlas::kEdgeValue - 255 * (128 / 255.f - 0.16f)) / GlyphAtlas::kFieldSlope);
}

}  // namespace
}  // namespace engine
