#pragma once
// A chunk record as a host allocates it: the header, then the data bytes, 8-byte aligned.

#include <cstdint>
#include <cstring>
#include <vector>

#include "AAX_SPlugInChunk.h"

namespace hostkit {

class ChunkRecord {
public:
  /** A record with room for `dataBytes` data bytes, its size field set to match. */
  explicit ChunkRecord(size_t dataBytes, AAX_CTypeID chunkID = 0)
      : mStorage((AAX_CHUNK_HEADER_SIZE + dataBytes) / sizeof(uint64_t) + 1, 0) {
    Get()->fSize = static_cast<int32_t>(dataBytes);
    Get()->fChunkID = chunkID;
  }
  /** A record holding `data` under `chunkID`. */
  static ChunkRecord WithData(const std::vector<uint8_t>& data, AAX_CTypeID chunkID) {
    ChunkRecord record(data.size(), chunkID);
    if (!data.empty()) std::memcpy(record.Get()->fData, data.data(), data.size());
    return record;
  }

  AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(mStorage.data()); }
  const AAX_SPlugInChunk* Get() const {
    return reinterpret_cast<const AAX_SPlugInChunk*>(mStorage.data());
  }
  /** The data bytes the size field announces, at most the room there is (none when negative). */
  std::vector<uint8_t> Data() const {
    const int32_t n = Get()->fSize;
    if (n <= 0 || static_cast<size_t>(n) > Room()) return {};
    return std::vector<uint8_t>(Get()->fData, Get()->fData + n);
  }
  /** Data bytes the record has room for. */
  size_t Room() const { return mStorage.size() * sizeof(uint64_t) - AAX_CHUNK_HEADER_SIZE; }

private:
  std::vector<uint64_t> mStorage;
};

} // namespace hostkit
