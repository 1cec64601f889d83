#pragma once
// A built-in stroke font for text when no TrueType font could be loaded: blocky but legible.

#include <string>
#include <vector>

namespace iplug::igraphics {

struct EasyFontQuad {
  float x[4], y[4]; // corners in font units (one line is 12 units tall)
};

/** Font units of one line of the built-in font. */
constexpr float kEasyFontLineHeight = 12.f;

/** The quads that draw `text` with the pen at (0, 0); ASCII only. */
std::vector<EasyFontQuad> EasyFontQuads(const std::string& text);
/** Advance width of `text` in font units. */
float EasyFontWidth(const std::string& text);

} // namespace iplug::igraphics
