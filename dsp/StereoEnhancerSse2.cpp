// The two-channel enhancer path on SSE2, the x86-64 baseline: two frames per register where the
// frames are independent.

#include "StereoEnhancerLoop.h"

namespace dsp {

void ProcessStereoSse2(StereoEnhancerState& state, const StereoEnhancerControls& controls,
                       StereoEnhancerCarry& carry, const double* const* inputs,
                       double* const* outputs, int nFrames) {
  RunFrames<Sse2Ops>(state, controls, carry, inputs, outputs, nFrames);
}

} // namespace dsp
