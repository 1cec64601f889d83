/*
 * Drives one module instance from three threads at once and reports the first problem as text. The
 * audio thread renders a fixed number of blocks of varying length and counts non-finite output
 * samples. The parameter thread and the state thread each run a minimum number of passes, then
 * keep going until the audio thread clears the shared rendering flag. After all three are joined,
 * the state is saved once more and each value is checked against its range in the parameter table.
 */
#include "ConcurrentCalls.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "ChunkCodec.h"
#include "VELMParams.h"

namespace hostkit {

namespace {

constexpr int kChannels = 2;
constexpr int kBlocks = 600;
constexpr int kFrames = 256;
constexpr int kMaxFrames = 1024;
// These minimums make the other two threads do real work even if rendering finishes first.
constexpr int kMinChanges = 6000;
constexpr int kMinRestores = 400;
// Every this many blocks, a block longer than any before: a reset on the audio thread.
constexpr int kLongBlockEvery = 97;
constexpr int kLongBlockFrames = 513;

// Chunks a host might hand over: good, short, long, empty and garbage.
std::vector<std::vector<uint8_t>> RestoreSet() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::vector<uint8_t>> set = {ChunkBytes({10, 100, 100, 18, 1}),
                                           ChunkBytes({0, 0, 0, -18, 0}),
                                           ChunkBytes({5, 50, 30, 6, 1}),
                                           ChunkBytes({25, -3, 1e300, -1e300, 0.5}),
                                           ChunkBytes({nan, inf, 50, 0, 1}),
                                           std::vector<uint8_t>(40, 0xFF),
                                           {},
                                           std::vector<uint8_t>(13, 0x7F)};
  // Five good values padded to 64 bytes, so three extra whole values follow the parameters.
  std::vector<uint8_t> longer = ChunkBytes({3, 20, 80, -3, 1});
  longer.resize(64, 0x11);
  set.push_back(longer);
  return set;
}

} // namespace

std::string RunConcurrentCalls(ModuleInstance& instance) {
  AAX_IEffectParameters& params = instance.Params();
  std::atomic<bool> rendering{true};
  std::atomic<long> nonFinite{0};

  std::thread audio([&] {
    std::vector<float> in0(kMaxFrames), in1(kMaxFrames), out0(kMaxFrames), out1(kMaxFrames);
    const float* in[kChannels] = {in0.data(), in1.data()};
    float* out[kChannels] = {out0.data(), out1.data()};
    for (int block = 0; block < kBlocks; ++block) {
      // Block 0 gets 513 frames and block 97 gets 514; block 5 gets 256 - 5 = 251. Other blocks
      // run from 250 to 256 frames, and the min keeps every length within the kMaxFrames buffers.
      const int nFrames = std::min(kMaxFrames, block % kLongBlockEvery == 0
                                                   ? kLongBlockFrames + block / kLongBlockEvery
                                                   : kFrames - block % 7);
      for (int i = 0; i < nFrames; ++i) {
        const size_t at = static_cast<size_t>(i);
        // The phase advances as if every block had kFrames frames; the second channel is the first
        // inverted and halved.
        in0[at] = std::sin(0.05f * static_cast<float>(block * kFrames + i));
        in1[at] = -0.5f * in0[at];
      }
      instance.Render(in, out, nFrames);
      for (int i = 0; i < nFrames; ++i)
        if (!std::isfinite(out0[static_cast<size_t>(i)]) ||
            !std::isfinite(out1[static_cast<size_t>(i)]))
          nonFinite.fetch_add(1);
    }
    // The other threads read this flag on each pass and stop only once it is false and their
    // minimum count is reached.
    rendering = false;
  });

  std::thread changes([&] {
    // The master bypass (empty identifier), then each plug-in parameter.
    std::vector<std::string> ids = {""};
    for (int i = 0; i < kNumParams; ++i)
      ids.push_back(ParamIdentifier(i));
    // Cycles through the identifiers. The value (n % 101) / 100 runs from 0.00 to 1.00 in
    // hundredths: n = 137 sends 0.36 to ids[137 % ids.size()].
    for (int n = 0; n < kMinChanges || rendering; ++n)
      params.UpdateParameterNormalizedValue(ids[static_cast<size_t>(n) % ids.size()].c_str(),
                                            (n % 101) / 100.0, AAX_eUpdateSource_Automation);
  });

  std::thread restores([&] {
    const std::vector<std::vector<uint8_t>> set = RestoreSet();
    std::string ignored;
    std::vector<uint8_t> saved;
    for (int n = 0; n < kMinRestores || rendering; ++n) {
      // Results and errors of each restore and save are ignored; only the rendered output and the
      // final ranges are judged.
      instance.SetState(set[static_cast<size_t>(n) % set.size()], ignored);
      instance.GetState(saved, ignored);
    }
  });

  audio.join();
  changes.join();
  restores.join();
  // Output problems are reported before the final state is read.
  if (nonFinite > 0) return std::to_string(nonFinite.load()) + " non-finite samples";
  // Whatever the interleaving, every value ends up in its range.
  std::vector<uint8_t> state;
  std::string error;
  if (!instance.GetState(state, error)) return error;
  for (int i = 0; i < kNumParams; ++i) {
    const double v = ChunkValue(state, i);
    // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
    if (!(v >= kParamTable[i].minValue && v <= kParamTable[i].maxValue))
      return std::string(kParamTable[i].name) + " ended at " + std::to_string(v);
  }
  return "";
}

} // namespace hostkit
