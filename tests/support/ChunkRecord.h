#pragma once
// A chunk record as a host allocates it: header plus data bytes.

#include <cstdint>
#include <cstring>
#include <vector>

#include "AAX_SPlugInChunk.h"

class ChunkRecord {
public:
  /** A record with `dataBytes` data bytes (size field set to match). */
  explicit ChunkRecord(size_t dataBytes, AAX_CTypeID chunkID = 0)
      : mStorage(AAX_CHUNK_HEADER_SIZE + dataBytes + 1) { // +1: fData always exists
    Get()->fSize = static_cast<int32_t>(dataBytes);
    Get()->fChunkID = chunkID;
  }
  static ChunkRecord WithData(const std::vector<uint8_t>& data, AAX_CTypeID chunkID) {
    ChunkRecord record(data.size(), chunkID);
    if (!data.empty()) std::memcpy(record.Get()->fData, data.data(), data.size());
    return record;
  }

  AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(mStorage.data()); }
  const AAX_SPlugInChunk* Get() const {
    return reinterpret_cast<const AAX_SPlugInChunk*>(mStorage.data());
  }
  /** The data bytes the size field announces (none when it is negative). */
  std::vector<uint8_t> Data() const {
    const int32_t n = Get()->fSize;
    if (n <= 0) return {};
    return std::vector<uint8_t>(Get()->fData, Get()->fData + n);
  }

private:
  std::vector<uint8_t> mStorage; // heap storage: aligned for the header
};
