// The enhancer path on AArch64's Advanced SIMD (NEON), its baseline: two frames per register
// where the frames are independent.

#include "StereoEnhancerLoop.h"
#include "VectorOpsNeon.h"

namespace dsp {
namespace {

void Process(StereoEnhancerState& state, const StereoEnhancerControls& controls,
             StereoEnhancerCarry& carry, const double* const* inputs, double* const* outputs,
             int nFrames, int nChannels) {
  RunFrames<NeonOps>(state, controls, carry, inputs, outputs, nFrames, nChannels);
}

} // namespace

const EnhancerKernels kNeonKernels{Process, TanhArrayOf<NeonOps>};

} // namespace dsp
