#pragma once
// A Gaussian blur of an 8-bit alpha mask, approximated by three successive box blurs.

#include <cstdint>

namespace iplug::igraphics {

/** Blurs `pixels` (w x h, `stride` bytes per row) in place; outside the mask counts as 0. */
void GaussianBlurA8(uint8_t* pixels, int w, int h, int stride, float sigma);

} // namespace iplug::igraphics
