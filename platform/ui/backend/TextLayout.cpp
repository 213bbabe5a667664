/*
 * Turns a UTF-8 string into positioned glyph quads. Lay decodes it into text_, BreakLines cuts
 * that into index ranges with their widths, and Lay then aligns each line and moves a pen along
 * it. Glyph metrics come from the atlas, so laying out a text may bake glyphs into it. Each call
 * overwrites text_ and lines_ but only appends to the caller's quads.
 */
#include "platform/ui/backend/TextLayout.h"

#include <cmath>

#include "platform/ui/backend/GlyphAtlas.h"

namespace engine {

void TextLayout::DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char lead = s[i];
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      // The lead byte gives the top bits and each following byte six more: C3 A9 gives 3, then 3 *
      // 64 + 0x29 = 0xE9.
      extra = 1, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= n || (s[i + k] & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast holds the smallest value each length may encode. C0 80 decodes to 0, below 0x80, so
    // it is refused; only one byte is skipped, and the stray 80 then yields a second U+FFFD.
    if (!ok || c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// `next` is 0 when nothing follows; kerning is added only between two characters on the same line.
float TextLayout::Advance(int font, char32_t c, char32_t next) {
  float advance = atlas_.Glyph(font, c).advance;
  if (next != 0 && next != U'\n') advance += atlas_.Kerning(font, c, next);
  return advance;
}

void TextLayout::BreakLines(const TextStyle& style, float maxWidth) {
  lines_.clear();
  const std::size_t n = text_.size();
  std::size_t begin = 0;
  float width = 0;
  std::size_t lastSpace = n;  // none yet on this line
  float widthAtSpace = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text_[i];
    if (c == U'\n') {
      lines_.push_back({begin, i, width});
      begin = i + 1, width = 0, lastSpace = n;
      continue;
    }
    const float advance = Advance(style.font, c, i + 1 < n ? text_[i + 1] : 0) * style.size;
    if (c == U' ') {
      lastSpace = i;
      // The width before the space, so a line broken here is aligned without it.
      widthAtSpace = width;
    } else if (style.wrap && maxWidth > 0 && width + advance > maxWidth + 1e-3f && i > begin) {
      // With characters 10 wide and a limit of 45, "aa bb" overflows at the last b: the line "aa"
      // ends with width 20 and the space is dropped. The new line is measured again up to the
      // current character, giving 10, which the code below raises to 20.
      if (lastSpace != n) {
        lines_.push_back({begin, lastSpace, widthAtSpace});
        begin = lastSpace + 1;
        width = 0;
        for (std::size_t k = begin; k < i; ++k) width += Advance(style.font, text_[k], text_[k + 1]) * style.size;
      } else {
        // A word too long for the line is cut before this character. The i > begin test leaves at
        // least one character on each line, so a very narrow box still makes progress.
        lines_.push_back({begin, i, width});
        begin = i, width = 0;
      }
      lastSpace = n;
    }
    width += advance;
  }
  // Always added, so a text ending in a newline gets an empty last line.
  lines_.push_back({begin, n, width});
}

void TextLayout::Lay(std::string_view utf8, const Rect& box, const TextStyle& style, std::vector<GlyphQuad>& out) {
  // Written as a negation so that a NaN size is refused too.
  if (style.font < 0 || utf8.empty() || !(style.size > 0)) return;
  DecodeUtf8(utf8, text_);
  BreakLines(style, box.width);

  const FontMetrics m = atlas_.metrics(style.font);
  const float lineHeight = m.lineHeight() * style.size;
  // The gap below the last line is not part of the block, so it does not shift the alignment.
  const float blockHeight = lineHeight * static_cast<float>(lines_.size()) - m.lineGap * style.size;
  // Relies on TextAlignment running row by row in threes: value 5 gives column 2 and row 1, the
  // middle right.
  const int column = static_cast<int>(style.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(style.alignment) / 3;     // upper, middle, lower
  float top = box.yMax();
  // y points up, so the top is the box's middle plus half the block: a block of 40 in a box from 0
  // to 100 starts at 70.
  if (row == 1) top = box.y + box.height * 0.5f + blockHeight * 0.5f;
  if (row == 2) top = box.y + blockHeight;

  float baseline = top - m.ascent * style.size;
  for (const Line& line : lines_) {
    float x = box.x;
    if (column == 1) x = box.x + (box.width - line.width) * 0.5f;
    if (column == 2) x = box.xMax() - line.width;
    // Only the drawn position is rounded; baseline keeps its fraction, so rounding errors do not
    // add up over many lines.
    const float y = style.snap ? std::round(baseline) : baseline;
    if (style.snap) x = std::round(x);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = text_[i];
      const GlyphInfo& g = atlas_.Glyph(style.font, c);
      if (g.drawn) {
        out.push_back({x + g.x0 * style.size, y + g.y0 * style.size, x + g.x1 * style.size, y + g.y1 * style.size,
                       g.u0, g.v0, g.u1, g.v1});
      }
      x += Advance(style.font, c, i + 1 < line.end ? text_[i + 1] : 0) * style.size;
    }
    baseline -= lineHeight;
  }
}

}  // namespace engine
