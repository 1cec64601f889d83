#pragma once
// The plug-in class bound to VST3's audio component: the host's parameter changes applied at
// their sample offsets (the block is split there), 32-bit buffers rendered through the
// double-precision processor and 64-bit buffers straight through it, the host's bypass, and the
// parameter values saved and restored as one state chunk.

#include <atomic>
#include <cstdint>

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace iplug {

class IPlugVST3 : public IPlugAPIBase, public IPlugProcessor {
public:
  /** Bytes a restore reads at most: a state is far smaller; the rest of a stream is ignored. */
  static constexpr int kMaxStateBytes = 64 * 1024;
  /** Parameter ids of the host's queues that one block follows at most (one per parameter). */
  static constexpr int kMaxTrackedParams = 16;

  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  /** Channels of the variant this instance was made for (1 or 2), in and out. */
  void SetChannels(int nChannels);
  int NChannels() const { return mNChannels; }

  /** The host's bypass: output equals input. Any thread. */
  void SetHostBypass(bool bypassed) { mHostBypass.store(bypassed, std::memory_order_relaxed); }
  bool GetHostBypass() const { return mHostBypass.load(std::memory_order_relaxed); }

  /**
   * One process call: applies each parameter change at its sample offset, renders the audio in
   * the pieces between (32 or 64-bit), and reports parameters changed by a restore through
   * the output changes. Audio thread; never allocates, never locks.
   */
  void ProcessVST3(Steinberg::Vst::ProcessData& data);

  // --- Saved state (main thread) ---

  /** Writes the state chunk. */
  bool SaveState(Steinberg::IBStream& stream) const;
  /**
   * Restores a chunk leniently: short, long or out-of-range data restores what it holds. The
   * next process call reports every parameter's new value to the host.
   */
  void LoadState(Steinberg::IBStream& stream);

private:
  /** A parameter change from the host: sets the parameter (or the bypass). */
  void ApplyHostValue(Steinberg::Vst::ParamID id, double normalized);
  /** Renders frames [start, start + n) of the host's buses. */
  void RenderPiece(Steinberg::Vst::ProcessData& data, int start, int n);
  void RenderDouble(Steinberg::Vst::Sample64** in, Steinberg::Vst::Sample64** out, int nIn,
                    int nOut, int n, bool bypassed);
  /** Sends the restored values as output parameter changes. */
  void ReportRestoredValues(Steinberg::Vst::IParameterChanges* out);

  int mNChannels = 2;
  std::atomic<bool> mHostBypass{false};
  std::atomic<bool> mRestorePending{false};
};

} // namespace iplug
