#pragma once
// The host side's view of the plug-in's saved data: one little-endian double per parameter, in
// parameter index order (the host cannot link the module's own byte buffer).

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace hostkit {

inline constexpr int kBytesPerValue = 8;

/** The data bytes of `values`, plain values in index order. */
inline std::vector<uint8_t> ChunkBytes(const std::vector<double>& values) {
  std::vector<uint8_t> bytes;
  for (const double v : values) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < kBytesPerValue; ++i)
      bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

/** Value `index` of `bytes`; NaN when the bytes do not reach it. */
inline double ChunkValue(const std::vector<uint8_t>& bytes, int index) {
  const size_t at = kBytesPerValue * static_cast<size_t>(index);
  if (index < 0 || bytes.size() < at + kBytesPerValue)
    return std::numeric_limits<double>::quiet_NaN();
  uint64_t bits = 0;
  for (size_t i = 0; i < kBytesPerValue; ++i)
    bits |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

/** Every whole value `bytes` holds, in index order. */
inline std::vector<double> ChunkValues(const std::vector<uint8_t>& bytes) {
  std::vector<double> values;
  for (size_t i = 0; i < bytes.size() / kBytesPerValue; ++i)
    values.push_back(ChunkValue(bytes, static_cast<int>(i)));
  return values;
}

} // namespace hostkit
