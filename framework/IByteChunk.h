#pragma once
// A growable byte buffer for saved state. Values are stored little-endian.

#include <cstdint>
#include <cstring>
#include <vector>

namespace iplug {

class IByteChunk {
public:
  /** Appends the 8 little-endian bytes of `value`. False when the buffer could not grow. */
  bool PutDouble(double value);
  /** Appends raw bytes. False when the buffer could not grow. */
  bool PutBytes(const void* data, int size);

  /**
   * Reads the little-endian double at byte position `pos` (no alignment needed).
   * Returns the position after it, or -1 when fewer than 8 bytes remain.
   */
  int GetDouble(double& value, int pos) const;

  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  void Clear() { mBytes.clear(); }

private:
  std::vector<uint8_t> mBytes;
};

/** Little-endian conversions, whatever the machine's byte order. */
void StoreDoubleLE(double value, uint8_t out[8]);
double LoadDoubleLE(const uint8_t in[8]);

} // namespace iplug
