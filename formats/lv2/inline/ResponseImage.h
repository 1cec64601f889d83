#pragma once
// The small picture of VELM's response for a host's mixer strip: the gain in dB over a
// logarithmic frequency axis, drawn into an opaque ARGB32 image. Standard library only; draws
// into memory the caller owns, never allocates.

#include <cstdint>
#include <span>

namespace velmlv2 {

struct ResponseImageStyle {
  uint32_t panelRgb;   // 0xRRGGBB: background
  uint32_t curveRgb;   // the curve, and a faint fill under it
  uint32_t gridRgb;    // the 0 dB line and the decade marks
  double minDb, maxDb; // bottom and top edge
  double minHz, maxHz; // left and right edge
};

/**
 * Draws the response measured at `freqsHz` (ascending, > 0) as `gainsDb` into `pixels`:
 * width x height opaque premultiplied ARGB32 words, rows `strideWords` apart. With no
 * measurement it draws the background and the grid only.
 */
void DrawResponseImage(std::span<const double> freqsHz, std::span<const double> gainsDb,
                       const ResponseImageStyle& style, uint32_t* pixels, int width, int height,
                       int strideWords);

} // namespace velmlv2
