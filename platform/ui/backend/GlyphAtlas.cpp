/*
 * Loads fonts and bakes each glyph's distance field into one shared bitmap the first time it is
 * asked for. FontFor and defaultFont give a font index, which Glyph, Kerning and metrics take; a
 * glyph not yet cached goes through Bake, which gets its room from Place, and Grow doubles the
 * bitmap when the rows run out. Changes to the bitmap are gathered in dirty_ until TakeDirty hands
 * them to the texture upload. Texture coordinates depend on the bitmap's height, so Grow rewrites
 * those already cached.
 */
#include "platform/ui/backend/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

// One loaded font. `info` points into `data`, so the bytes must stay alive and unmoved for as long
// as the font is used.
struct GlyphAtlas::Font {
  std::string path;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 1;  // font units to em
  FontMetrics metrics;
  // Plain ASCII, the bulk of any text, skips the hash lookups.
  std::array<const GlyphInfo*, 128> ascii{};
  // Indexed by left * 128 + right: 'A' (65) before 'V' (86) is entry 8406. NaN marks a pair not
  // looked up yet, because 0 is a valid kerning.
  std::vector<float> asciiKerning = std::vector<float>(128 * 128, std::numeric_limits<float>::quiet_NaN());
};

namespace {

constexpr int kMaxHeight = 4096;

// The font sits from bit 48, `a` from bit 24 and `b` below. A Unicode codepoint needs at most 21
// bits, so the fields do not overlap. Glyphs and kerning pairs are kept in separate maps, so a
// glyph's key cannot be taken for a pair's.
std::uint64_t Key(int font, std::uint64_t a, std::uint64_t b = 0) {
  return (static_cast<std::uint64_t>(font) << 48) ^ (a << 24) ^ b;
}

bool IsFontFile(const fs::path& p) {
  std::string ext = p.extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ttf" || ext == ".otf";
}

}  // namespace

GlyphAtlas::GlyphAtlas(fs::path contentPath) : contentPath_(std::move(contentPath)) {
  pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
  // Marked as resized, so the first upload allocates the whole texture.
  dirty_ = {0, height_, true};
}

// Defined here, where Font is complete, because destroying the unique_ptrs in fonts_ needs the
// full type.
GlyphAtlas::~GlyphAtlas() = default;

std::vector<fs::path> GlyphAtlas::DefaultFontCandidates(const fs::path& contentPath) {
  std::vector<fs::path> found;
  if (!contentPath.empty()) {
    const fs::path folder = contentPath / "fonts";
    // Listed without checking that it exists; defaultFont skips candidates that are not regular
    // files.
    found.push_back(folder / "default.ttf");
    std::error_code ec;
    std::vector<fs::path> shipped;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (IsFontFile(it->path()) && it->path().filename() != "default.ttf") shipped.push_back(it->path());
    }
    // Directory order is unspecified, so sorting keeps the choice of default font the same from
    // run to run.
    std::sort(shipped.begin(), shipped.end());
    found.insert(found.end(), shipped.begin(), shipped.end());
  }
  for (const char* system : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                             "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"}) {
    found.emplace_back(system);
  }
  return found;
}

int GlyphAtlas::LoadFont(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Font '" + file.string() + "' cannot be read");
    return -1;
  }
  auto font = std::make_unique<Font>();
  font->path = file.string();
  font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb_truetype trusts its input, so at least the table directory is checked first.
  const int offset = font->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->data.data(), 0) : -1;
  // A file under 12 bytes leaves offset at -1 and is refused here without stb_truetype reading it.
  if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
    Log::Error("Font '" + file.string() + "' is not a TrueType or OpenType font");
    return -1;
  }
  // The scale for an em of one pixel, that is 1 / units per em: with 1000 units an advance of 600
  // becomes 0.6 em.
  font->emScale = stbtt_ScaleForMappingEmToPixels(&font->info, 1.f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  // Descent is normally negative. A font whose ascent is not above its descent keeps FontMetrics'
  // default values.
  if (ascent > descent) {
    font->metrics = {static_cast<float>(ascent) * font->emScale, static_cast<float>(descent) * font->emScale,
                     static_cast<float>(gap) * font->emScale};
  }
  fonts_.push_back(std::move(font));
  return static_cast<int>(fonts_.size() - 1);
}

int GlyphAtlas::defaultFont() {
  // -2 means not searched yet. Even a failed search is remembered, as -1, so the disk is searched
  // and the error logged only once.
  if (default_ != -2) return default_;
  default_ = -1;
  std::error_code ec;
  for (const fs::path& candidate : DefaultFontCandidates(contentPath_)) {
    if (!fs::is_regular_file(candidate, ec)) continue;
    // A candidate that exists but does not load leaves -1 here, and the loop tries the next one.
    default_ = LoadFont(candidate);
    if (default_ >= 0) return default_;
  }
  Log::Error("No font found (put a .ttf under content/fonts/): texts are not drawn");
  return default_;
}

int GlyphAtlas::FontFor(std::string_view name) {
  if (name.empty()) return defaultFont();
  const std::string key(name);
  if (auto it = byName_.find(key); it != byName_.end()) return it->second;
  int font = -1;
  std::error_code ec;
  if (!contentPath_.empty()) {
    for (const char* ext : {".ttf", ".otf"}) {
      const fs::path file = contentPath_ / "fonts" / (key + ext);
      if (fs::is_regular_file(file, ec)) {
        font = LoadFont(file);
        // The first file that exists settles it: if the .ttf fails to load, the .otf is not tried
        // and the default font is used.
        break;
      }
    }
  }
  if (font < 0) {
    Log::Warning("Font '" + key + "' not found under content/fonts/: the default font stands in");
    font = defaultFont();
  }
  // The fallback is stored under the requested name too, so later calls neither touch the disk nor
  // warn again.
  byName_.emplace(key, font);
  return font;
}

FontMetrics GlyphAtlas::metrics(int font) const {
  if (font < 0 || font >= static_cast<int>(fonts_.size())) return {};
  return fonts_[static_cast<std::size_t>(font)]->metrics;
}

float GlyphAtlas::Kerning(int font, char32_t left, char32_t right) {
  if (font < 0 || font >= static_cast<int>(fonts_.size())) return 0;
  Font& f = *fonts_[static_cast<std::size_t>(font)];
  if (left < 128 && right < 128) {
    float& kern = f.asciiKerning[left * 128 + right];
    if (std::isnan(kern)) {
      kern = static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left),
                                                              static_cast<int>(right))) * f.emScale;
    }
    return kern;
  }
  const std::uint64_t key = Key(font, left, right);
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  const float kern = static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left),
                                                                      static_cast<int>(right))) *
                     f.emScale;
  kerning_.emplace(key, kern);
  return kern;
}

const GlyphInfo& GlyphAtlas::Glyph(int font, char32_t codepoint) {
  static const GlyphInfo kNone{};
  if (font < 0 || font >= static_cast<int>(fonts_.size())) return kNone;
  Font& f = *fonts_[static_cast<std::size_t>(font)];
  if (codepoint < 128 && f.ascii[codepoint]) return *f.ascii[codepoint];
  const std::uint64_t key = Key(font, codepoint);
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) {
    const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
    // Index 0 means the font lacks the codepoint. '?' is exempt, which ends the recursion: a font
    // without it bakes its own missing-glyph shape.
    if (index == 0 && codepoint != U'?') {
      const GlyphInfo fallback = Glyph(font, U'?');
      // The copy shares the atlas cell of '?' but is a map entry of its own, so Grow adjusts its
      // coordinates as well.
      it = glyphs_.emplace(key, fallback).first;
    } else {
      it = glyphs_.emplace(key, Bake(f, index)).first;
    }
  }
  // Map nodes stay put as the map grows, so the pointer holds.
  if (codepoint < 128) f.ascii[codepoint] = &it->second;
  return it->second;
}

GlyphInfo GlyphAtlas::Bake(const Font& font, int glyphIndex) {
  GlyphInfo glyph;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&font.info, glyphIndex, &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * font.emScale;
  // A space has no outline but keeps its advance, so the pen still moves.
  if (stbtt_IsGlyphEmpty(&font.info, glyphIndex)) return glyph;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  // Font units to atlas pixels: at 1000 units an em this is 0.001 * 40 = 0.04.
  const float scale = font.emScale * kBakeSize;
  unsigned char* field = stbtt_GetGlyphSDF(&font.info, scale, glyphIndex, kPadding, kEdgeValue, kFieldSlope, &w,
                                           &h, &xoff, &yoff);
  if (!field) return glyph;
  int x = 0, y = 0;
  // Place may grow the atlas, so pixels_ and height_ are read only after it. The new glyph is not
  // in glyphs_ yet, so Grow does not halve its coordinates.
  if (Place(w, h, &x, &y)) {
    for (int row = 0; row < h; ++row) {
      std::memcpy(&pixels_[static_cast<std::size_t>((y + row) * width_ + x)], field + row * w,
                  static_cast<std::size_t>(w));
    }
    // An empty range has begin 0, and taking the minimum with it would stretch the upload up to
    // row 0. Otherwise the ranges merge: rows 10-40 and 60-80 become 10-80.
    dirty_.begin = dirty_.end > dirty_.begin ? std::min(dirty_.begin, y) : y;
    dirty_.end = std::max(dirty_.end, y + h);
    glyph.drawn = true;
    glyph.x0 = static_cast<float>(xoff) / kBakeSize;
    glyph.x1 = static_cast<float>(xoff + w) / kBakeSize;
    // stb_truetype counts yoff downward from the baseline, hence the minus. With yoff = -30 and h
    // = 35, y0 is -5 / 40 = -0.125 em and y1 is 30 / 40 = 0.75 em.
    glyph.y0 = -static_cast<float>(yoff + h) / kBakeSize;
    glyph.y1 = -static_cast<float>(yoff) / kBakeSize;
    glyph.u0 = static_cast<float>(x) / static_cast<float>(width_);
    glyph.u1 = static_cast<float>(x + w) / static_cast<float>(width_);
    // v0 goes with y0 (the glyph's bottom), which is the bitmap's last row.
    glyph.v0 = static_cast<float>(y + h) / static_cast<float>(height_);
    glyph.v1 = static_cast<float>(y) / static_cast<float>(height_);
  }
  stbtt_FreeSDF(field, nullptr);
  return glyph;
}

// Packs glyphs left to right in rows as tall as their tallest glyph, leaving an empty pixel
// between neighbours so that linear filtering does not mix them. False means there is no room, and
// the glyph is then cached as not drawn.
bool GlyphAtlas::Place(int w, int h, int* x, int* y) {
  if (w + 2 > width_) return false;
  // At penX_ 1000 a glyph 30 wide would need 1031 of the 1024 columns, so a new row starts below
  // the tallest glyph of this one.
  if (penX_ + w + 1 > width_) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  while (penY_ + h + 1 > height_) {
    if (height_ >= kMaxHeight) {
      if (!full_) Log::Warning("The glyph atlas is full: further glyphs are not drawn");
      // This only silences the warning; a later glyph that still fits in the current row is
      // placed.
      full_ = true;
      return false;
    }
    Grow();
  }
  *x = penX_;
  *y = penY_;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

void GlyphAtlas::Grow() {
  const float ratio = 0.5f;  // the height doubles, so every v halves
  height_ *= 2;
  // The width never changes, so the rows already baked keep their offsets and the new ones are
  // added below as zeros.
  pixels_.resize(static_cast<std::size_t>(width_ * height_), 0);
  // A glyph at row 128 had v = 128 / 512 = 0.25 and now needs 128 / 1024 = 0.125.
  for (auto& [key, glyph] : glyphs_) {
    glyph.v0 *= ratio;
    glyph.v1 *= ratio;
  }
  dirty_ = {0, height_, true};
}

// Reading clears the range, so only one consumer can follow the atlas, and it must upload what it
// is given.
GlyphAtlas::Rows GlyphAtlas::TakeDirty() {
  Rows rows = dirty_;
  dirty_ = {};
  return rows;
}

}  // namespace engine
