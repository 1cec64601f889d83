// The enhancer path on SSE2, the x86-64 baseline: two frames per register where the frames are
// independent.

#include "StereoEnhancerLoop.h"
#include "VectorOps.h"

namespace dsp {
namespace {

void Process(StereoEnhancerState& state, const StereoEnhancerControls& controls,
             StereoEnhancerCarry& carry, const double* const* inputs, double* const* outputs,
             int nFrames, int nChannels) {
  RunFrames<Sse2Ops>(state, controls, carry, inputs, outputs, nFrames, nChannels);
}

} // namespace

const EnhancerKernels kSse2Kernels{Process, TanhArrayOf<Sse2Ops>};

} // namespace dsp
