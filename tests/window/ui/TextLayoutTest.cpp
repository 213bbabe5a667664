/*
 * Checks how text becomes glyph quads, from decoding UTF-8 and finding a font to breaking lines
 * and placing them in a box. The layout tests share a fixture whose Lay runs TextLayout over a
 * GlyphAtlas, and they judge the quads by their outer bounds and number of rows. The font tests
 * drive the atlas directly: refused files, fallback, growth and the order of candidates. Tests
 * that need a font skip where the machine has none.
 */
#include "platform/ui/backend/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "tests/platform/TempFolder.h"
#include "tests/window/WindowFixture.h"

namespace engine::testing {
namespace {

// Starts inside out, so the first quad sets the four sides. With no quads it stays that way.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = atlas_.defaultFont();
    if (font_ < 0) GTEST_SKIP() << "no font on this machine";
  }
  std::vector<GlyphQuad> Lay(std::string_view text, Rect box, TextAlignment alignment, bool wrap = true) {
    TextStyle style;
    style.font = font_;
    style.size = 20;
    style.alignment = alignment;
    style.wrap = wrap;
    std::vector<GlyphQuad> quads;
    layout_.Lay(text, box, style, quads);
    return quads;
  }
  static Bounds Of(const std::vector<GlyphQuad>& quads) {
    Bounds b;
    for (const GlyphQuad& q : quads) {
      b.x0 = std::min(b.x0, q.x0), b.y0 = std::min(b.y0, q.y0);
      b.x1 = std::max(b.x1, q.x1), b.y1 = std::max(b.y1, q.y1);
    }
    return b;
  }
  // Counts lines by the bottoms of the quads. Letters such as 'g' reach lower than their
  // neighbours, so bottoms less than 8 apart count as one row; that is well under the height of a
  // line at size 20.
  static int Rows(const std::vector<GlyphQuad>& quads) {
    std::vector<float> bottoms;
    for (const GlyphQuad& q : quads) {
      if (std::none_of(bottoms.begin(), bottoms.end(), [&](float b) { return std::abs(b - q.y0) < 8; })) bottoms.push_back(q.y0);
    }
    return static_cast<int>(bottoms.size());
  }

  // Declared before the layout, which is built from it and must not outlive it.
  GlyphAtlas atlas_{Application::DefaultContentPath()};
  TextLayout layout_{atlas_};
  int font_ = -1;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
  // The box runs from 100 to 500 across and from 100 to 300 upwards, with its middle at (300,
  // 200). As y grows upwards, upper text has its top close to 300 and lower text its bottom close
  // to 100.
  const Rect box{100, 100, 400, 200};
  const Bounds upperLeft = Of(Lay("Hello", box, TextAlignment::UpperLeft));
  EXPECT_NEAR(upperLeft.x0, 100, 4);
  EXPECT_GT(upperLeft.y1, 280);
  EXPECT_LE(upperLeft.y1, 300);
  const Bounds centre = Of(Lay("Hello", box, TextAlignment::MiddleCenter));
  EXPECT_NEAR((centre.x0 + centre.x1) / 2, 300, 3);
  EXPECT_NEAR((centre.y0 + centre.y1) / 2, 200, 6);
  const Bounds lowerRight = Of(Lay("Hello", box, TextAlignment::LowerRight));
  EXPECT_NEAR(lowerRight.x1, 500, 4);
  EXPECT_LT(lowerRight.y0, 110);
  EXPECT_GE(lowerRight.y0, 100);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesWithinTheWidth) {
  EXPECT_EQ(Rows(Lay("one\ntwo\nthree", {0, 0, 1000, 100}, TextAlignment::UpperLeft)), 3);
  const auto wrapped = Lay("the quick brown fox jumps over the lazy dog", {0, 0, 120, 100}, TextAlignment::UpperLeft);
  EXPECT_GT(Rows(wrapped), 2);
  EXPECT_LE(Of(wrapped).x1, 121);
  EXPECT_EQ(Rows(Lay("the quick brown fox", {0, 0, 120, 100}, TextAlignment::UpperLeft, false)), 1);
  // A word wider than the box has no space to break at, so it is broken inside the word.
  EXPECT_EQ(Rows(Lay("unbreakablelongword", {0, 0, 60, 100}, TextAlignment::UpperLeft)) > 1, true);
}

TEST_F(TextLayoutTest, SpacesAndEmptyTextsLeaveNoQuads) {
  EXPECT_TRUE(Lay("", {0, 0, 100, 100}, TextAlignment::UpperLeft).empty());
  EXPECT_TRUE(Lay("   ", {0, 0, 100, 100}, TextAlignment::UpperLeft).empty());
  EXPECT_EQ(Lay("a b", {0, 0, 100, 100}, TextAlignment::UpperLeft).size(), 2u);
}

TEST_F(TextLayoutTest, AccentsAndUnknownCharactersStillDraw) {
  // One quad per letter: the accent is part of the glyph and not a quad of its own.
  EXPECT_EQ(Lay("éàç", {0, 0, 300, 100}, TextAlignment::UpperLeft).size(), 3u);
  EXPECT_EQ(Lay("\xF0\x9F\x98\x80", {0, 0, 300, 100}, TextAlignment::UpperLeft).size(), 1u);  // no emoji in the font: '?'
}

TEST(Utf8, MalformedBytesReadAsReplacementCharacters) {
  std::vector<char32_t> out;
  // Characters of one, two, three and four bytes in a row. The same vector is used for the calls
  // below, and the expected lists show that a call replaces what it held.
  TextLayout::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);
  EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
  TextLayout::DecodeUtf8("\xC3", out);  // cut short
  EXPECT_EQ(out, (std::vector<char32_t>{U'\uFFFD'}));
  TextLayout::DecodeUtf8("\xC0\xAF" "b", out);  // an overlong '/'
  // Neither byte can stand there, so they give one replacement each, and reading picks up again at
  // the 'b'.
  EXPECT_EQ(out, (std::vector<char32_t>{U'\uFFFD', U'\uFFFD', U'b'}));
  TextLayout::DecodeUtf8("\xED\xA0\x80", out);  // a surrogate
  EXPECT_EQ(out.front(), U'\uFFFD');
}

TEST(GlyphAtlasFonts, AFileThatIsNotAFontIsRefusedWithItsName) {
  TempFolder folder;
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before LoadFont opens it.
  std::ofstream(folder / "broken.ttf") << "not a font at all";
  GlyphAtlas atlas(folder.path());
  LogCapture log;
  EXPECT_EQ(atlas.LoadFont(folder / "broken.ttf"), -1);
  EXPECT_EQ(atlas.LoadFont(folder / "missing.ttf"), -1);
  EXPECT_TRUE(log.Contains("broken.ttf"));
  EXPECT_TRUE(log.Contains("missing.ttf"));
}

TEST(GlyphAtlasFonts, AnUnknownFontNameFallsBackToTheDefaultOnce) {
  TempFolder folder;
  GlyphAtlas atlas(folder.path());
  if (atlas.defaultFont() < 0) GTEST_SKIP() << "no font on this machine";
  LogCapture log;
  EXPECT_EQ(atlas.FontFor("LiberationSans SDF"), atlas.defaultFont());
  EXPECT_EQ(atlas.FontFor("LiberationSans SDF"), atlas.defaultFont());
  // The first and the last place of the name in the log are the same, so asking twice did not log
  // it twice.
  EXPECT_EQ(log.text().find("LiberationSans SDF"), log.text().rfind("LiberationSans SDF"));
}

// The atlas grows as glyphs come; glyphs baked before still find their fields.
TEST(GlyphAtlasFonts, GlyphsKeepTheirPlaceWhenTheAtlasGrows) {
  GlyphAtlas atlas(Application::DefaultContentPath());
  // A font with well over a thousand glyphs past Latin-1 (the shipped one is cut down).
  const int font = atlas.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (font < 0) GTEST_SKIP() << "no full DejaVu Sans on this machine";
  // Reads the atlas in the middle of a glyph's field. The coordinates are fractions of the atlas,
  // so they are multiplied by its size at the time of the call.
  const auto centreValue = [&](const GlyphInfo& g) {
    const int x = static_cast<int>((g.u0 + g.u1) / 2 * static_cast<float>(atlas.width()));
    const int y = static_cast<int>((g.v0 + g.v1) / 2 * static_cast<float>(atlas.height()));
    return atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)];
  };
  const GlyphInfo& stem = atlas.Glyph(font, U'I');
  ASSERT_TRUE(stem.drawn);
  // The middle of an 'I' lies on its stem, so the value there must be above that of the outline's
  // edge.
  EXPECT_GT(centreValue(stem), GlyphAtlas::kEdgeValue);
  const int before = atlas.height();
  // Runs from 0x100 to 0x5AF, enough glyphs to need more height than the atlas has at first.
  for (char32_t c = 0x100; c < 0x100 + 1200; ++c) atlas.Glyph(font, c);
  EXPECT_GT(atlas.height(), before);
  // The glyph is asked for again because its fractions have to fit the new height. Those taken
  // before the growth would point at another row.
  EXPECT_GT(centreValue(atlas.Glyph(font, U'I')), GlyphAtlas::kEdgeValue);
  EXPECT_TRUE(atlas.TakeDirty().resized);
}

TEST(GlyphAtlasFonts, AFontShippedUnderContentComesFirst) {
  TempFolder folder;
  // An empty content path leaves the system's own fonts, so the shipped one must not turn up in
  // this list.
  const auto system = GlyphAtlas::DefaultFontCandidates({});
  EXPECT_EQ(GlyphAtlas::DefaultFontCandidates(folder.path()).front(), folder / "fonts" / "default.ttf");
  EXPECT_EQ(std::find(system.begin(), system.end(), folder / "fonts" / "default.ttf"), system.end());
}

}  // namespace
}  // namespace engine::testing
