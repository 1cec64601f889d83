// Fuzzes the state restore and compare of the built module through its host interface only, as
// a host with a damaged or hostile session file would drive them: any bytes, any size field.
// Beyond memory errors and undefined behaviour it checks the chunk's promises: every call
// answers, a restore of a written chunk changes no bit, and a state compares equal to itself.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ChunkRecord.h"
#include "ModuleInstance.h"

namespace {

constexpr size_t kValueBytes = 8;

// What the first byte does to the record's size field.
enum class SizeField : uint8_t { Exact, Shorter, Negative, Count };

constexpr double kSampleRate = 48000.0; // Hz
constexpr int kStereo = 2;

// The module of the bundle next to this program, as velm loads it.
hostkit::ModuleInstance& Instance() {
  static hostkit::ModuleInstance instance("");
  static const bool opened = [] {
    std::string error;
    if (!instance.Open(kSampleRate, kStereo, error)) std::abort();
    return true;
  }();
  (void)opened;
  return instance;
}

std::vector<uint8_t> Written(hostkit::ModuleInstance& instance) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!instance.GetState(bytes, error)) std::abort();
  return bytes;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

bool HoldsNaN(const std::vector<uint8_t>& chunk) {
  for (size_t at = 0; at + kValueBytes <= chunk.size(); at += kValueBytes) {
    double v = 0.0;
    std::memcpy(&v, chunk.data() + at, kValueBytes);
    if (std::isnan(v)) return true;
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto sizeField = static_cast<SizeField>(data[0] % static_cast<uint8_t>(SizeField::Count));
  const std::vector<uint8_t> bytes(data + 1, data + size);
  hostkit::ModuleInstance& instance = Instance();
  AAX_IEffectParameters& params = instance.Params();
  const AAX_CTypeID ownID = instance.ChunkID();

  hostkit::ChunkRecord record = hostkit::ChunkRecord::WithData(bytes, ownID);
  if (sizeField == SizeField::Shorter) record.Get()->fSize = static_cast<int32_t>(bytes.size() / 2);
  if (sizeField == SizeField::Negative) record.Get()->fSize = -1 - static_cast<int32_t>(size);

  AAX_CBoolean equal = 2;
  Require(params.CompareActiveChunk(record.Get(), &equal) == AAX_SUCCESS);
  Require(equal == 0 || equal == 1);
  const AAX_Result restored = params.SetChunk(ownID, record.Get());
  if (sizeField != SizeField::Negative) Require(restored == AAX_SUCCESS);

  // Whatever was restored, the state now written restores to itself, bit for bit.
  const std::vector<uint8_t> written = Written(instance);
  uint32_t chunkSize = 0;
  Require(params.GetChunkSize(ownID, &chunkSize) == AAX_SUCCESS);
  Require(written.size() == chunkSize);
  Require(instance.SetChunkData(ownID, written) == AAX_SUCCESS);
  Require(Written(instance) == written);
  const hostkit::ChunkRecord own = hostkit::ChunkRecord::WithData(written, ownID);
  Require(params.CompareActiveChunk(own.Get(), &equal) == AAX_SUCCESS);
  Require(equal == 1 || HoldsNaN(written));
  return 0;
}
