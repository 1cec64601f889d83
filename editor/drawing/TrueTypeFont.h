#pragma once
// A TrueType font read with stb_truetype: metrics at an em size, and a line of text rasterised
// into one 8-bit alpha mask.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

/** An 8-bit coverage mask; (originX, originY) is where the pen started, on the baseline. */
struct AlphaMask {
  int width = 0, height = 0, stride = 0;
  int originX = 0, originY = 0; // pixels inside the mask
  std::vector<uint8_t> pixels;
};

class TrueTypeFont {
public:
  /** Reads the font file; nullptr when it is missing or not a font. */
  static std::unique_ptr<TrueTypeFont> Load(const std::string& path);
  ~TrueTypeFont();

  /** Distance from the baseline up to the ascender, in the units of `em`. */
  float Ascent(float em) const;
  /** Ascender to descender, in the units of `em`. */
  float LineHeight(float em) const;
  /** Advance width of a UTF-8 line, kerning included, in the units of `em`. */
  float Advance(const std::string& utf8, float em) const;
  /** The line rasterised at `emPixels`; glyph boxes that overlap are combined with max. */
  AlphaMask Rasterise(const std::string& utf8, float emPixels) const;

private:
  struct Impl;
  explicit TrueTypeFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

} // namespace iplug::igraphics
