#pragma once
// Chunk data as VELM stores it: one little-endian double per parameter, in index order.

#include <bit>
#include <cstdint>
#include <vector>

namespace velmtool {

/** The bytes of `values`. */
inline std::vector<uint8_t> ChunkBytes(const std::vector<double>& values) {
  std::vector<uint8_t> bytes;
  for (const double v : values) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
      bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

/** Value `index` of `bytes`; NaN when the bytes do not reach it. */
inline double ChunkValue(const std::vector<uint8_t>& bytes, int index) {
  const size_t at = 8 * static_cast<size_t>(index);
  if (index < 0 || bytes.size() < at + 8) return __builtin_nan("");
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

} // namespace velmtool
