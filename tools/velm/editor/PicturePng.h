#pragma once
// The editor's picture as a PNG file's bytes.

#include <cstdint>
#include <vector>

namespace velmtool {

/**
 * Encodes `widthPx` x `heightPx` pixels, 0xAARRGGBB words not premultiplied, rows top first, as
 * an 8-bit RGBA PNG. False when the encoder fails.
 */
bool EncodePng(const std::vector<uint32_t>& pixels, int widthPx, int heightPx,
               std::vector<uint8_t>& png);

} // namespace velmtool
