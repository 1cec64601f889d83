#pragma once
// The record that carries an instance's saved state between host and instance: a fixed header
// followed by fSize data bytes. The host allocates AAX_CHUNK_HEADER_SIZE + data bytes.

#include <cstddef>
#include <cstdint>

#include "AAX_Types.h"

struct AAX_SPlugInChunk {
  int32_t fSize;             // number of data bytes; written by GetChunk, read by SetChunk
  int32_t fVersion;          // the host's
  AAX_CTypeID fManufacturer; // the host's
  AAX_CTypeID fProduct;      // the host's
  AAX_CTypeID fPlugIn;       // the host's
  AAX_CTypeID fChunkID;      // read by CompareActiveChunk
  char fName[32];            // the host's
  uint8_t fData[1];          // first of fSize data bytes
};

/** Bytes before the data. */
constexpr size_t AAX_CHUNK_HEADER_SIZE = offsetof(AAX_SPlugInChunk, fData);
