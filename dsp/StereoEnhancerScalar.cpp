// The enhancer path one double at a time: the portable variant, for every processor (and the
// reference the vector variants are held to).

#include "StereoEnhancerLoop.h"
#include "VectorOpsScalar.h"

namespace dsp {
namespace {

void Process(StereoEnhancerState& state, const StereoEnhancerControls& controls,
             StereoEnhancerCarry& carry, const double* const* inputs, double* const* outputs,
             int nFrames, int nChannels) {
  RunFrames<ScalarOps>(state, controls, carry, inputs, outputs, nFrames, nChannels);
}

} // namespace

const EnhancerKernels kScalarKernels{Process, TanhArrayOf<ScalarOps>};

} // namespace dsp
