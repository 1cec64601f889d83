#pragma once
// The restart index our skin's PNG files carry, so that any run of rows can be decoded without
// inflating the rows above it.
//
// The image (8-bit RGBA, not interlaced) is cut into segments of a fixed number of rows (the last
// may be shorter). At each segment start the zlib stream was fully flushed (byte-aligned, no
// back-reference across it), and the segment's first row is filtered with None or Sub only, so a
// raw inflate from the segment's offset, unfiltered from a row of zeros, gives its rows.
//
// The chunk `skIX` (ancillary, private, unsafe to copy: an editor that rewrites the image data
// drops it) comes before the first IDAT. Its data, integers big-endian as everywhere in PNG:
//   version (1 byte), rows per segment (4), segment count (4),
//   then per segment the offset of its first byte within the zlib stream (the IDAT chunks'
//   data concatenated), 4 bytes each; the first segment starts after the 2-byte zlib header.

#include <cstddef>
#include <cstdint>

namespace iplug::igraphics::png_index {

inline constexpr char kChunkType[4] = {'s', 'k', 'I', 'X'};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = 1 + 4 + 4;
inline constexpr std::size_t kOffsetBytes = 4;
// A zlib stream without a preset dictionary starts with two header bytes.
inline constexpr std::uint32_t kZlibHeaderBytes = 2;

inline constexpr int kBytesPerPixel = 4;
inline constexpr int kBitDepth = 8;
inline constexpr int kColourTypeRgba = 6;

// PNG's row filter types.
enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
inline constexpr int kFilterCount = 5;

inline std::uint32_t ReadBigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

// The Paeth predictor of the left, upper and upper-left bytes.
inline int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

} // namespace iplug::igraphics::png_index
