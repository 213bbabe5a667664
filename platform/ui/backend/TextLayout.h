#pragma once
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

class GlyphAtlas;

// One glyph placed: its box in the layout's units (y up) and its atlas corners.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

struct TextStyle {
  int font = -1;
  float size = 14;  // an em, in the box's units
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;  // break lines wider than the box at spaces (or anywhere in a word too long)
  bool snap = false;  // start lines on whole units, for text drawn in screen pixels
};

// Lays strings out in boxes: UTF-8 decoded, "\n" and wrapping honoured,
// aligned in the box; the block overflows the box vertically when it must.
// Keeps its scratch between calls, so a warm layout allocates nothing.
class TextLayout {
 public:
  explicit TextLayout(GlyphAtlas& atlas) : atlas_(atlas) {}

  // Appends one quad a drawn glyph to `out`.
  void Lay(std::string_view utf8, const Rect& box, const TextStyle& style, std::vector<GlyphQuad>& out);

  // Malformed bytes read as U+FFFD, each on its own.
  static void DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

 private:
  struct Line {
    std::size_t begin, end;
    float width;
  };
  float Advance(int font, char32_t c, char32_t next);
  void BreakLines(const TextStyle& style, float maxWidth);

  GlyphAtlas& atlas_;
  std::vector<char32_t> text_;
  std::vector<Line> lines_;
};

}  // namespace engine
