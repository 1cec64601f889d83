/*
 * Ties the stereo enhancer's shared state to the kernel table of one instruction set. Calc and
 * Reset maintain that state, and each ProcessBlock looks up the active level again, so a forced
 * level takes effect from the next block on.
 */
#include "StereoEnhancer.h"

#include "SimdLevel.h"

namespace dsp {

void StereoEnhancer::Calc(double sampleRate) {
  const EnhancerRateTerms rate = EnhancerRateTerms::ForSampleRate(sampleRate);
  // The rate terms follow from F alone: the same F keeps the coefficients formed under it.
  if (rate.F == mState.rate.F) return;
  mState.rate = rate;
  // Clearing the kept p and q bits makes the next control pass report movement, since no smoothed
  // value has this NaN pattern.
  mState.coefficientsPBits = StereoEnhancerState::kNoCoefficients;
  mState.coefficientsQBits = StereoEnhancerState::kNoCoefficients;
}

void StereoEnhancer::Reset() {
  mState.p = 0.0;
  mState.q = 0.0;
  for (int ch = 0; ch < 2; ++ch) {
    mState.vPrev1[ch] = 0.0;
    mState.vPrev2[ch] = 0.0;
  }
}

namespace {

// Levels not built for this processor family fall through to the scalar kernels.
const EnhancerKernels& KernelsFor(SimdLevel level) {
  switch (level) {
#if defined(__x86_64__)
  case SimdLevel::Avx512:
    return kAvx512Kernels;
  case SimdLevel::Avx2:
    return kAvx2Kernels;
  case SimdLevel::Sse2:
    return kSse2Kernels;
#elif defined(__aarch64__)
  case SimdLevel::Neon:
    return kNeonKernels;
#endif
  default:
    return kScalarKernels;
  }
}

} // namespace

void StereoEnhancer::ProcessBlock(const StereoEnhancerControls& controls,
                                  StereoEnhancerCarry& carry, const double* const* inputs,
                                  double* const* outputs, int nFrames, int nChannels) {
  if (nFrames < 1) return;
  // Any channel count other than 1, including 0, runs as stereo.
  const int channels = nChannels == 1 ? 1 : 2;
  // The right state went stale during mono blocks, so it restarts from rest.
  if (channels == 2 && mLastChannels == 1) {
    mState.vPrev1[1] = 0.0;
    mState.vPrev2[1] = 0.0;
  }
  mLastChannels = channels;
  KernelsFor(ActiveSimdLevel())
      .process(mState, controls, carry, inputs, outputs, nFrames, channels);
}

void TanhArray(SimdLevel level, const double* u, double* out, int n) {
  KernelsFor(IsSimdLevelSupported(level) ? level : SimdLevel::Scalar).tanhArray(u, out, n);
}

} // namespace dsp
