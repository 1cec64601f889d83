/*
 * Loads a font file into memory and answers metric and rasterisation queries through stb_truetype,
 * each scaled by the em size given per call. Load keeps the file bytes in Impl next to the
 * stbtt_fontinfo that refers to them, and reads the vertical metrics once. Advance and Rasterise
 * both decode the UTF-8 text into code points and walk them, adding each glyph's advance plus the
 * kerning to its next neighbour. Rasterise also renders each inked glyph at its fractional pen
 * position and merges the bitmaps into one mask.
 */
#include "drawing/TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "drawing/Stb.h"

namespace iplug::igraphics {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8; a malformed sequence yields one replacement character per byte.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
    // 4; a continuation byte or 11111xxx gives 0.
    const int len = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A lead byte keeps its low 7 - len bits: for len 2, 0x7F >> 2 = 0x1F leaves five payload
    // bits.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = ok && (cc >> 6) == 0x2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    // On a bad continuation byte only the lead byte is consumed, so "\xC3A" gives U+FFFD and then
    // 'A', which is read again as a lead byte.
    i += ok ? len : 1;
  }
  return out;
}

} // namespace

struct TrueTypeFont::Impl {
  // info refers into these bytes, so they are owned here for the font's whole life.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0; // font units

  float Scale(float em) const { return stbtt_ScaleForMappingEmToPixels(&info, em); }
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (impl->data.empty()) return nullptr;
  // Index 0 is the first font of a collection, or the font itself in a single-font file.
  const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return nullptr;
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(impl)));
}

float TrueTypeFont::Ascent(float em) const {
  return mImpl->ascent * mImpl->Scale(em);
}

float TrueTypeFont::LineHeight(float em) const {
  // descent lies below the baseline and is negative, so subtracting it adds its depth; lineGap is
  // left out.
  return (mImpl->ascent - mImpl->descent) * mImpl->Scale(em);
}

float TrueTypeFont::Advance(const std::string& utf8, float em) const {
  const std::u32string cps = DecodeUtf8(utf8);
  // Summed in integer font units and scaled once at the end, so rounding does not pile up per
  // glyph.
  int units = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&mImpl->info, static_cast<int>(cps[i]), &advance, &bearing);
    units += advance;
    if (i + 1 < cps.size())
      units += stbtt_GetCodepointKernAdvance(&mImpl->info, static_cast<int>(cps[i]),
                                             static_cast<int>(cps[i + 1]));
  }
  return units * mImpl->Scale(em);
}

AlphaMask TrueTypeFont::Rasterise(const std::string& utf8, float emPixels) const {
  const stbtt_fontinfo* info = &mImpl->info;
  const float scale = mImpl->Scale(emPixels);
  const std::u32string cps = DecodeUtf8(utf8);

  struct Placed {
    int cp, x0, y0, x1, y1; // box relative to (floor(pen), baseline)
    int penX;
    float shiftX;
  };
  std::vector<Placed> glyphs;
  int minX = std::numeric_limits<int>::max(), minY = minX;
  int maxX = std::numeric_limits<int>::min(), maxY = maxX;
  float pen = 0.f;
  for (size_t i = 0; i < cps.size(); ++i) {
    const int cp = static_cast<int>(cps[i]);
    // The pen is split into a whole pixel and a fraction that stb renders as a subpixel shift: pen
    // 10.4 gives penX 10 and shift 0.4.
    const int penX = static_cast<int>(std::floor(pen));
    const float shift = pen - penX;
    Placed g{cp, 0, 0, 0, 0, penX, shift};
    stbtt_GetCodepointBitmapBoxSubpixel(info, cp, scale, scale, shift, 0.f, &g.x0, &g.y0, &g.x1,
                                        &g.y1);
    // Boxes without ink, such as a space, add no glyph but still move the pen below.
    if (g.x1 > g.x0 && g.y1 > g.y0) {
      glyphs.push_back(g);
      minX = std::min(minX, penX + g.x0);
      maxX = std::max(maxX, penX + g.x1);
      minY = std::min(minY, g.y0);
      maxY = std::max(maxY, g.y1);
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < cps.size())
      pen += scale * stbtt_GetCodepointKernAdvance(info, cp, static_cast<int>(cps[i + 1]));
  }

  AlphaMask mask;
  // With no inked glyph the mask stays empty, all sizes zero.
  if (glyphs.empty()) return mask;
  mask.width = maxX - minX;
  mask.height = maxY - minY;
  // Width 5 gives stride (5 + 3) & ~3 = 8.
  mask.stride = (mask.width + 3) & ~3; // Cairo's A8 rows are 4-byte aligned
  mask.originX = -minX;
  // y0 is negative above the baseline, so minY = -12 puts the baseline at row 12.
  mask.originY = -minY;
  mask.pixels.assign(static_cast<size_t>(mask.stride) * mask.height, 0);

  std::vector<unsigned char> glyph;
  for (const Placed& g : glyphs) {
    const int gw = g.x1 - g.x0, gh = g.y1 - g.y0;
    glyph.assign(static_cast<size_t>(gw) * gh, 0);
    stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, g.shiftX, 0.f,
                                      g.cp);
    // The glyph box's top-left inside the mask, shifted so that the leftmost and topmost ink sits
    // at 0.
    const int ox = g.penX + g.x0 - minX, oy = g.y0 - minY;
    for (int y = 0; y < gh; ++y) {
      uint8_t* row = mask.pixels.data() + static_cast<size_t>(oy + y) * mask.stride + ox;
      const unsigned char* src = glyph.data() + static_cast<size_t>(y) * gw;
      for (int x = 0; x < gw; ++x)
        row[x] = std::max(row[x], src[x]);
    }
  }
  return mask;
}

} // namespace iplug::igraphics
