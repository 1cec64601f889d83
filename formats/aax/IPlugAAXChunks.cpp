// IPlugAAX: the one state chunk (five little-endian doubles), saved, restored and compared.

#include <algorithm>
#include <cstring>

#include "IByteChunk.h"
#include "IPlugAAX.h"

namespace iplug {

namespace {
// The instance's only chunk.
constexpr int32_t kNumChunks = 1;
constexpr int32_t kChunkIndex = 0;
} // namespace

AAX_Result IPlugAAX::GetNumberOfChunks(int32_t* count) const {
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = kNumChunks;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const {
  if (!chunkID) return AAX_ERROR_NULL_OBJECT;
  if (index != kChunkIndex) {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = GetUniqueID();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const {
  if (!size) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != GetUniqueID()) {
    *size = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  IByteChunk chunk;
  if (!SerializeState(chunk)) {
    *size = 0; // no chunk can be written: the same answer GetChunk would give
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  *size = static_cast<uint32_t>(chunk.Size());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const {
  if (chunkID != GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  IByteChunk bytes;
  if (!SerializeState(bytes)) return AAX_ERROR_INVALID_CHUNK_ID;
  // The record holds GetChunkSize bytes: the count never changes, the parameter set is fixed.
  chunk->fSize = bytes.Size();
  std::memcpy(chunk->fData, bytes.GetData(), static_cast<size_t>(bytes.Size()));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) {
  if (chunkID != GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  // A negative size is no length: the record is corrupt, and the current state stays.
  if (chunk->fSize < 0) return AAX_ERROR_INCORRECT_CHUNK_SIZE;

  IByteChunk bytes;
  if (!bytes.PutBytes(chunk->fData, chunk->fSize))
    return AAX_ERROR_INCORRECT_CHUNK_SIZE; // too large to copy: nothing changes
  // Missing or extra bytes are not reported; non-finite values leave their parameter alone.
  UnserializeState(bytes, 0);

  for (int i = 0; i < NParams(); ++i)
    if (const char* id = GetParamIdentifier(i))
      SetParameterNormalizedValue(id, GetParam(i)->GetNormalized());
  OnRestoreState();
  IncrementChanges();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                        AAX_CBoolean* isEqual) const {
  if (!chunk || !isEqual) return AAX_ERROR_NULL_OBJECT;
  if (chunk->fChunkID != GetUniqueID()) {
    *isEqual = 1; // not ours: nothing to tell apart
    return AAX_SUCCESS;
  }
  // Only the record's own data bytes are read; a short record cannot match.
  *isEqual = CompareState(chunk->fData, std::max(chunk->fSize, 0), 0) ? 1 : 0;
  return AAX_SUCCESS;
}

} // namespace iplug
