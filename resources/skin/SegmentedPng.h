#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The skin's PNG writer: 8-bit RGBA, not interlaced, with a restart index (see the editor's
// drawing/PngSegmentIndex.h) so the editor can decode any segment of rows, a knob strip's frame,
// on its own. Pixels are un-premultiplied exactly as Cairo's own PNG writer does, so a decoder
// sees the same values as in a file Cairo would write.

namespace velm::skin {

// The PNG file's bytes for an ARGB32 image surface cut into segments of
// `rowsPerSegment` rows (the whole image when it is 0 or larger). Throws on a surface of another
// format or a zlib failure.
std::vector<unsigned char> EncodeSegmentedPng(cairo_surface_t* surface, int rowsPerSegment);

// Writes EncodeSegmentedPng's bytes to `path` (through a temporary file renamed into place, so
// no half-written image is left). Throws with the path on failure.
void WriteSegmentedPng(cairo_surface_t* surface, int rowsPerSegment, const std::string& path);

} // namespace velm::skin
