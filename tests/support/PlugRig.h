#pragma once
// A VELM instance driven as a host drives it: rate set, reset, parameter values delivered
// through OnParamChange, stereo blocks through ProcessBlock.

#include <memory>
#include <vector>

#include "ReferenceFigures.h"
#include "ToneResponse.h"
#include "VELM.h"

namespace velmtest {

struct StereoSignal {
  std::vector<double> left, right;
};

class PlugRig {
public:
  explicit PlugRig(double sampleRate = ref::kSampleRate);

  VELM& Plug() { return *mPlug; }

  /** Sets a plain parameter value and delivers it, as a host parameter change does. */
  void Set(int paramIdx, double value);

  /** Processes the whole signal in blocks of `blockFrames` (the last may be shorter). */
  StereoSignal Process(const StereoSignal& input, int blockFrames = 512);

  /** Processes `nFrames` frames of silence. */
  StereoSignal ProcessSilence(int nFrames, int blockFrames = 512);

  /** The tone goes to the left input with the right silent; the left output comes back. */
  iplug::MonoRenderer LeftRenderer();

private:
  std::unique_ptr<VELM> mPlug;
};

} // namespace velmtest
