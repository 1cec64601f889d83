// The two-channel enhancer path on SSE2, the x86-64 baseline: two tanh pairs per frame.

#include "StereoEnhancerLoop.h"
#include "VectorTanh.h"

namespace dsp {

namespace {

struct PairNonlinearity {
  static __m128d Terms(__m128d y3, __m128d y4) {
    const __m128d weight = _mm_set1_pd(enhancer::kNonlinearWeight);
    const __m128d minusY3 = _mm_xor_pd(y3, _mm_set1_pd(-0.0));
    return _mm_sub_pd(_mm_mul_pd(weight, TanhPair(minusY3)), _mm_mul_pd(weight, TanhPair(y4)));
  }
};

} // namespace

void ProcessStereoSse2(StereoEnhancerState& state, const StereoEnhancerControls& controls,
                       StereoEnhancerCarry& carry, const double* const* inputs,
                       double* const* outputs, int nFrames) {
  RunFrames<PairNonlinearity>(state, controls, carry, inputs, outputs, nFrames);
}

} // namespace dsp
