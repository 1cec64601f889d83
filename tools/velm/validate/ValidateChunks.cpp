// Validator checks of the saved state: the one chunk's identity and bytes, a round trip across
// two instances, short, long, empty, foreign, garbage and negative-size chunks, and comparison.

#include <cmath>
#include <limits>

#include "ChunkCodec.h"
#include "ChunkRecord.h"
#include "ExpectedDescription.h"
#include "ModuleInstance.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

// Every instance opened for the chunk checks runs at this rate, except the second instance of the
// round trip.
constexpr float kRate = 48000.f;
constexpr AAX_CTypeID kForeignID = AAX_FourCharCode("ABCD");
// Plain values of a setting away from the defaults.
const std::vector<double> kSetting = {2.5, 33.3, 40, 12, 0};

// Decodes each parameter from the instance's saved bytes. A GetState failure is not reported, so
// the values then come from whatever `state` holds.
std::vector<double> Values(hostkit::ModuleInstance& host) {
  std::vector<uint8_t> state;
  std::string error;
  host.GetState(state, error);
  std::vector<double> values;
  values.reserve(kNumParams);
  for (int i = 0; i < kNumParams; ++i)
    values.push_back(hostkit::ChunkValue(state, i));
  return values;
}

struct RestoreCase {
  const char* name;
  std::vector<uint8_t> data;
  std::vector<double> expected; // after restoring over kSetting
};

std::vector<uint8_t> Resized(std::vector<uint8_t> bytes, size_t n, uint8_t fill) {
  bytes.resize(n, fill);
  return bytes;
}

// Each case is restored over kSetting, so "kept" values can be told from reset ones. The short
// case keeps 24 bytes, three 8-byte values. An empty `expected` means only the range check
// applies.
std::vector<RestoreCase> RestoreCases() {
  const std::vector<uint8_t> full = hostkit::ChunkBytes({7.5, 60, 80, -9, 1});
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {"short chunk (24 bytes): three values, the next 0.0, the rest kept",
       Resized(full, 24, 0),
       {7.5, 60, 80, 0, 0}},
      {"long chunk (48 bytes): the first 40 apply", Resized(full, 48, 0xAB), {7.5, 60, 80, -9, 1}},
      {"empty chunk: Amount 0.0, the rest kept", {}, {0, 33.3, 40, 12, 0}},
      {"out-of-range chunk: clamped, Bypass rounded",
       hostkit::ChunkBytes({25, -3, 1e9, -40, 0.5}),
       {10, 0, 100, -18, 1}},
      {"garbage chunk (NaN and infinity): no non-finite value",
       hostkit::ChunkBytes({std::nan(""), inf, -inf, std::nan(""), inf}),
       {}},
      {"garbage chunk (0xFF bytes): no non-finite value", std::vector<uint8_t>(40, 0xFF), {}},
  };
}

// The first difference after restoring `c`, or "".
std::string Restore(const std::string& modulePath, const RestoreCase& c) {
  hostkit::ModuleInstance host(modulePath);
  std::string error;
  // kSetting is restored first, so the case's chunk lands on known values that differ from the
  // defaults.
  if (!host.Open(kRate, 2, error) || !host.SetState(hostkit::ChunkBytes(kSetting), error) ||
      !host.SetState(c.data, error))
    return error;
  const std::vector<double> values = Values(host);
  for (int i = 0; i < kNumParams; ++i) {
    // Written as a negated range test so that NaN, which fails every comparison, is caught too.
    if (!(values[i] >= kParamTable[i].minValue && values[i] <= kParamTable[i].maxValue))
      return "value " + std::to_string(i) + " is " + std::to_string(values[i]);
    if (!c.expected.empty() && values[i] != c.expected[i])
      return "value " + std::to_string(i) + " is " + std::to_string(values[i]) + ", expected " +
             std::to_string(c.expected[i]);
  }
  return "";
}

std::string Identity(hostkit::ModuleInstance& host) {
  AAX_IEffectParameters& params = host.Params();
  int32_t count = 0;
  // The non-zero starting values of `other` and `foreignSize` make the checks below prove that the
  // module writes 0 rather than leaving them untouched.
  AAX_CTypeID id = 0, other = 7;
  uint32_t size = 0, foreignSize = 7;
  params.GetNumberOfChunks(&count);
  params.GetChunkIDFromIndex(0, &id);
  if (count != 1 || id != hostkit::expected::kProductID) return "expected one chunk VEL1";
  if (params.GetChunkIDFromIndex(1, &other) != AAX_ERROR_INVALID_CHUNK_INDEX || other != 0)
    return "index 1 should answer -20006 and ID 0";
  if (params.GetChunkSize(id, &size) != AAX_SUCCESS || size != hostkit::expected::kChunkBytes)
    return "size " + std::to_string(size);
  if (params.GetChunkSize(kForeignID, &foreignSize) != AAX_ERROR_INVALID_CHUNK_ID ||
      foreignSize != 0)
    return "a foreign ID's size should answer -20007 and 0";
  std::vector<uint8_t> state;
  std::string error;
  if (!host.GetState(state, error) ||
      state != hostkit::ChunkBytes(hostkit::expected::DefaultValues()))
    return "a new instance's bytes differ from 0, 50, 100, 0, 1";
  return "";
}

std::string RoundTrip(const std::string& modulePath) {
  hostkit::ModuleInstance first(modulePath), second(modulePath);
  std::string error;
  // The second instance uses another rate and channel count, so the saved bytes are shown not to
  // depend on either.
  if (!first.Open(kRate, 2, error) || !second.Open(44100.0, 1, error)) return error;
  // These values have many digits, so any loss of precision in the saved bytes shows up as a byte
  // difference on the second save.
  const double normalized[kNumParams] = {0.37, 0.123456789, 0.98765, 0.2718, 0.0};
  for (int i = 0; i < kNumParams; ++i)
    first.Params().UpdateParameterNormalizedValue(hostkit::ParamIdentifier(i).c_str(),
                                                  normalized[i], AAX_eUpdateSource_Unspecified);
  std::vector<uint8_t> saved, again;
  if (!first.GetState(saved, error) || !second.SetState(saved, error) ||
      !second.GetState(again, error))
    return error;
  if (again != saved) return "the second instance saves other bytes";
  const hostkit::ChunkRecord record =
      hostkit::ChunkRecord::WithData(saved, hostkit::expected::kProductID);
  AAX_CBoolean equal = 0;
  if (second.Params().CompareActiveChunk(record.Get(), &equal) != AAX_SUCCESS || equal != 1)
    return "CompareActiveChunk calls the saved chunk different";
  return "";
}

std::string Refusals(const std::string& modulePath) {
  hostkit::ModuleInstance host(modulePath);
  std::string error;
  if (!host.Open(kRate, 2, error) || !host.SetState(hostkit::ChunkBytes(kSetting), error))
    return error;
  // The change count is compared before and after, so a refused chunk that still counted as a
  // change also fails.
  int32_t changesBefore = 0, changesAfter = 0;
  host.Params().GetNumberOfChanges(&changesBefore);
  if (host.SetChunkData(kForeignID, hostkit::ChunkBytes({10, 0, 0, 18, 1})) !=
      AAX_ERROR_INVALID_CHUNK_ID)
    return "a foreign chunk ID should answer -20007";
  hostkit::ChunkRecord record(hostkit::expected::kChunkBytes, hostkit::expected::kProductID);
  record.Get()->fSize = -8;
  if (host.Params().SetChunk(hostkit::expected::kProductID, record.Get()) == AAX_SUCCESS)
    return "a negative size should be refused";
  host.Params().GetNumberOfChanges(&changesAfter);
  if (Values(host) != kSetting || changesAfter != changesBefore)
    return "a refused chunk changed the state";
  return "";
}

std::string Comparison(const std::string& modulePath) {
  hostkit::ModuleInstance host(modulePath);
  std::string error;
  if (!host.Open(kRate, 2, error)) return error;
  struct Case {
    std::vector<double> stored;
    AAX_CTypeID id;
    AAX_CBoolean equal;
  } cases[] = {{{0, 50, 100 - 1e-6, 0, 1}, hostkit::expected::kProductID, 1},
               {{0, 50, 100 - 1e-3, 0, 1}, hostkit::expected::kProductID, 0},
               {{0.001, 50, 100, 0, 1}, hostkit::expected::kProductID, 0},
               {{9, 9, 9, 9, 0}, kForeignID, 1}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = hostkit::ChunkBytes(c.stored);
    const hostkit::ChunkRecord record = hostkit::ChunkRecord::WithData(bytes, c.id);
    // 9 is neither answer, so a call that succeeds without writing `equal` fails the check.
    AAX_CBoolean equal = 9;
    if (host.Params().CompareActiveChunk(record.Get(), &equal) != AAX_SUCCESS || equal != c.equal)
      return "Mix " + std::to_string(c.stored[2]) + ", Amount " + std::to_string(c.stored[0]) +
             ": " + (equal ? "equal" : "different");
  }
  return "";
}

} // namespace

void ValidateChunks(ValidateContext& c) {
  ValidateReport& report = c.report;
  hostkit::ModuleInstance host(c.modulePath);
  std::string error;
  // If the instance cannot open, the error text becomes the failure reason for the identity check.
  const std::string identity = host.Open(kRate, 2, error) ? Identity(host) : error;
  report.Check("one chunk VEL1 of 40 bytes; a new instance's bytes", identity.empty(), identity);

  const std::string roundTrip = RoundTrip(c.modulePath);
  report.Check("chunk round trip across two instances, byte for byte", roundTrip.empty(),
               roundTrip);

  // Each restore case opens its own instance, so one case's state cannot leak into the next.
  for (const RestoreCase& restore : RestoreCases()) {
    const std::string why = Restore(c.modulePath, restore);
    report.Check(restore.name, why.empty(), why);
  }

  const std::string refusals = Refusals(c.modulePath);
  report.Check("foreign chunk ID and negative size are refused, nothing changes", refusals.empty(),
               refusals);

  const std::string comparison = Comparison(c.modulePath);
  report.Check("CompareActiveChunk: single-precision tolerance, foreign IDs equal",
               comparison.empty(), comparison);
}

} // namespace velmtool
