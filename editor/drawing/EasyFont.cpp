/*
 * Wraps stb_easy_font: it prints text into a vertex buffer, and each quad keeps only its four
 * corner positions, with no colour or depth. The text is copied because the library takes a
 * non-const char pointer.
 */
#include "drawing/EasyFont.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace iplug::igraphics {

namespace {
// The layout matches the vertices stb_easy_font writes: three floats, then four colour bytes.
struct Vertex {
  float x, y, z;
  unsigned char color[4];
};
constexpr int kVerticesPerQuad = 4;
constexpr int kMaxQuadsPerChar = 40;
} // namespace

std::vector<EasyFontQuad> EasyFontQuads(const std::string& text) {
  std::string copy = text;
  // Sized for kMaxQuadsPerChar quads per character plus one; the size is passed to the library in
  // bytes.
  std::vector<Vertex> buffer((text.size() + 1) * kMaxQuadsPerChar * kVerticesPerQuad);
  unsigned char color[4] = {255, 255, 255, 255};
  const int nQuads = stb_easy_font_print(0.f, 0.f, copy.data(), color, buffer.data(),
                                         static_cast<int>(buffer.size() * sizeof(Vertex)));
  std::vector<EasyFontQuad> quads(nQuads);
  for (int q = 0; q < nQuads; ++q)
    for (int k = 0; k < kVerticesPerQuad; ++k) {
      quads[q].x[k] = buffer[q * kVerticesPerQuad + k].x;
      quads[q].y[k] = buffer[q * kVerticesPerQuad + k].y;
    }
  return quads;
}

float EasyFontWidth(const std::string& text) {
  std::string copy = text;
  return static_cast<float>(stb_easy_font_width(copy.data()));
}

} // namespace iplug::igraphics
