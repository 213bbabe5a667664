#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A glyph's box and advance in em units (y up, from the pen on the
// baseline) and where its distance field sits in the atlas.
struct GlyphInfo {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
  bool drawn = false;  // false for spaces and shapeless glyphs
};

struct FontMetrics {
  float ascent = 0.8f;  // em units above the baseline
  float descent = -0.2f;
  float lineGap = 0;
  float lineHeight() const { return ascent - descent + lineGap; }
};

// TrueType fonts read with stb_truetype and their glyphs as signed
// distance fields in one single-channel atlas, baked on first use. A
// distance field stays sharp when scaled, so one atlas serves every text
// size, on screen and in the world.
//
// Fonts are found under the content folder's fonts/ (by name, or the first
// there as the default) and else among the machine's usual fonts.
class GlyphAtlas {
 public:
  static constexpr float kBakeSize = 40;  // pixels an em in the atlas
  static constexpr int kPadding = 5;      // the field's reach beyond the outline, atlas pixels
  // The field's value on the outline, of 255; it falls by kFieldSlope an atlas pixel outward.
  static constexpr int kEdgeValue = 128;
  static constexpr float kFieldSlope = 128.f / kPadding;

  explicit GlyphAtlas(std::filesystem::path contentPath = {});
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The font's index, or -1 with the reason logged (unreadable, not a font).
  int LoadFont(const std::filesystem::path& file);
  // The font a text names ("" for the default); an unknown name falls back
  // to the default, logged once. -1 when no font can be found at all.
  int FontFor(std::string_view name);
  int defaultFont();
  // Where the default font is looked for, in order.
  static std::vector<std::filesystem::path> DefaultFontCandidates(const std::filesystem::path& contentPath);

  // Bakes the glyph on first use; a codepoint the font lacks reads as '?'.
  const GlyphInfo& Glyph(int font, char32_t codepoint);
  float Kerning(int font, char32_t left, char32_t right);  // em units
  FontMetrics metrics(int font) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The rows changed since the last TakeDirty (empty when none), then clears it.
  struct Rows {
    int begin = 0, end = 0;
    bool resized = false;
  };
  Rows TakeDirty();

 private:
  struct Font;
  bool Place(int w, int h, int* x, int* y);
  void Grow();
  GlyphInfo Bake(const Font& font, int glyphIndex);

  std::filesystem::path contentPath_;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, int> byName_;
  int default_ = -2;  // -2: not looked for yet
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;
  std::vector<std::uint8_t> pixels_;
  int width_ = 1024;
  int height_ = 512;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  Rows dirty_;
  bool full_ = false;
};

}  // namespace engine
