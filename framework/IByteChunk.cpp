/*
 * Stores doubles as eight little-endian bytes, whatever the machine's byte order, and appends to
 * or reads from the chunk's growing buffer.
 */
#include "IByteChunk.h"

#include <bit>
#include <new>

namespace iplug {

void StoreDoubleLE(double value, uint8_t out[8]) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double LoadDoubleLE(const uint8_t in[8]) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(in[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

bool IByteChunk::PutDouble(double value) {
  uint8_t bytes[8];
  StoreDoubleLE(value, bytes);
  return PutBytes(bytes, 8);
}

bool IByteChunk::PutBytes(const void* data, int size) {
  // Negative sizes fail; a zero size succeeds without reading data.
  if (size <= 0) return size == 0;
  try {
    const auto* p = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), p, p + size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int IByteChunk::GetDouble(double& value, int pos) const {
  // The 64-bit sum cannot overflow near INT_MAX. With Size 16, pos 8 returns 16 and pos 9 returns
  // -1.
  if (pos < 0 || static_cast<int64_t>(pos) + 8 > Size()) return -1;
  value = LoadDoubleLE(mBytes.data() + pos);
  return pos + 8;
}

} // namespace iplug
