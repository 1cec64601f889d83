#pragma once
// The built module as the module tests see it: through dlopen and the host kit only. An opened
// instance with the shorthand the tests use; any failure to open throws.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChunkCodec.h"
#include "ChunkRecord.h"
#include "ModuleConnection.h"
#include "ModuleInstance.h"

/** The built module's connection (loaded and registered once per test program). */
inline hostkit::ModuleConnection& BuiltModule() {
  std::string error;
  const std::shared_ptr<hostkit::ModuleConnection> connection =
      hostkit::ModuleConnection::Get(VELM_MODULE_PATH, error);
  if (!connection) throw std::runtime_error(error);
  return *connection;
}

class TestInstance : public hostkit::ModuleInstance {
public:
  TestInstance(int nChannels, float sampleRate, AAX_IAutomationDelegate* automation = nullptr)
      : ModuleInstance(VELM_MODULE_PATH) {
    std::string error;
    if (!Open(sampleRate, nChannels, automation, error)) throw std::runtime_error(error);
  }

  AAX_IEffectParameters* operator->() { return &Params(); }

  /** The host sets a parameter (UpdateParameterNormalizedValue). */
  AAX_Result Set(const char* identifier, double normalized) {
    return Params().UpdateParameterNormalizedValue(identifier, normalized,
                                                   AAX_eUpdateSource_Unspecified);
  }
  /** The data bytes of GetChunk. */
  std::vector<uint8_t> ChunkData() {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!GetState(bytes, error)) throw std::runtime_error(error);
    return bytes;
  }
  /** SetChunk with these data bytes under `chunkID` (0: the instance's own). */
  AAX_Result RestoreChunk(const std::vector<uint8_t>& data, AAX_CTypeID chunkID = 0) {
    return SetChunkData(chunkID ? chunkID : ChunkID(), data);
  }
  /** Parameter `paramIdx`'s plain value, as the chunk carries it. */
  double PlainValue(int paramIdx) { return hostkit::ChunkValue(ChunkData(), paramIdx); }
};

using hostkit::ChunkBytes;
using hostkit::ChunkRecord;
