// Validator checks of concurrent host calls: parameter changes and state restores from two
// threads while a third renders, and the module's count of live objects.

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "ModuleHost.h"
#include "ValidateChecks.h"
#include "ValidateChunkData.h"

namespace velmtool {

namespace {

// The audio thread renders kBlocks blocks. The change and restore threads keep going while it
// renders and until they reach kMinChanges and kMinRestores calls.
constexpr int kBlocks = 400;
constexpr int kFrames = 256;
// kMaxFrames is the buffer length, and every render is capped to it.
constexpr int kMaxFrames = 1024;
constexpr int kMinChanges = 4000;
constexpr int kMinRestores = 300;

std::string ConcurrentCalls(const std::string& modulePath) {
  ModuleHost host(modulePath);
  std::string error;
  if (!host.Open(48000, 2, error)) return error;
  AAX_IEffectParameters& params = host.Params();
  std::atomic<bool> rendering{true};
  std::atomic<long> nonFinite{0};

  std::thread audio([&] {
    std::vector<float> inL(kMaxFrames), inR(kMaxFrames), outL(kMaxFrames), outR(kMaxFrames);
    const float* in[] = {inL.data(), inR.data()};
    float* out[] = {outL.data(), outR.data()};
    for (int block = 0; block < kBlocks; ++block) {
      // Now and then a block longer than any before, so resets happen on this thread too.
      const int nFrames = block % 50 == 0 ? 513 + block : kFrames - block % 5;
      for (int i = 0; i < nFrames; ++i) {
        inL[static_cast<size_t>(i)] = std::sin(0.01f * static_cast<float>(block * kFrames + i));
        // The right channel is the negated left channel.
        inR[static_cast<size_t>(i)] = -inL[static_cast<size_t>(i)];
      }
      host.Render(in, out, std::min(nFrames, kMaxFrames));
      for (int i = 0; i < std::min(nFrames, kMaxFrames); ++i)
        if (!std::isfinite(outL[static_cast<size_t>(i)]) ||
            !std::isfinite(outR[static_cast<size_t>(i)]))
          nonFinite.fetch_add(1);
    }
    rendering = false;
  });

  std::thread changes([&] {
    // The empty identifier is sent along with "1" to "5". The values cycle through 37 steps from 0
    // to 1.
    const char* ids[] = {"", "1", "2", "3", "4", "5"};
    for (int n = 0; n < kMinChanges || rendering; ++n)
      params.UpdateParameterNormalizedValue(ids[n % 6], (n % 37) / 36.0,
                                            AAX_eUpdateSource_Automation);
  });

  std::thread restores([&] {
    // The states are a plain one, a second plain one with zeros and a negative value, one with NaN
    // and infinite values, 40 bytes of 0xFF (five doubles' worth), a short 20-byte state, and an
    // empty state.
    const std::vector<std::vector<uint8_t>> states = {
        ChunkBytes({10, 100, 100, 18, 1}),
        ChunkBytes({0, 0, 0, -18, 0}),
        ChunkBytes({std::nan(""), 1e308 * 10, 50, 0, 1}),
        std::vector<uint8_t>(40, 0xFF),
        std::vector<uint8_t>(20, 0x3F),
        {}};
    std::string restoreError;
    std::vector<uint8_t> saved;
    for (int n = 0; n < kMinRestores || rendering; ++n) {
      // Results and errors are ignored here; the check looks only at the rendered output.
      host.SetState(states[static_cast<size_t>(n) % states.size()], restoreError);
      host.GetState(saved, restoreError);
    }
  });

  audio.join();
  changes.join();
  restores.join();
  // The result is an empty string when every rendered sample was finite, otherwise the count of
  // non-finite samples.
  return nonFinite == 0 ? "" : std::to_string(nonFinite.load()) + " non-finite samples";
}

std::string LiveObjects(ModuleConnection& connection) {
  // ACFCanUnloadNow is used as a count of live objects: 0 before the check, 2 while one instance
  // and one view exist, and 0 again after both are released.
  const ACFCanUnloadNowProc canUnload = connection.Library().canUnloadNow;
  if (!canUnload) return "ACFCanUnloadNow is missing";
  if (canUnload(nullptr) != 0)
    return std::to_string(canUnload(nullptr)) + " objects alive before the check";
  std::unique_ptr<AAX_IEffectParameters> instance(connection.CreateInstance());
  std::unique_ptr<AAX_IEffectGUI> view(connection.CreateView());
  if (!instance || !view || canUnload(nullptr) != 2)
    return "an instance and a view object should count 2";
  instance.reset();
  view.reset();
  return canUnload(nullptr) == 0 ? "" : "released objects are still counted";
}

} // namespace

void ValidateConcurrency(ValidateContext& c) {
  // Each check's reason string is empty on success and otherwise becomes the report's detail.
  const std::string why = ConcurrentCalls(c.modulePath);
  c.report.Check("parameter changes and restores from two threads while a third renders",
                 why.empty(), why);
  const std::string live = LiveObjects(*c.connection);
  c.report.Check("ACFCanUnloadNow counts live instances and view objects", live.empty(), live);
}

} // namespace velmtool
