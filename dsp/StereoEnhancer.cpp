#include "StereoEnhancer.h"

#include "SimdLevel.h"

namespace dsp {

void StereoEnhancer::Calc(double sampleRate) {
  const EnhancerRateTerms rate = EnhancerRateTerms::ForSampleRate(sampleRate);
  // The rate terms follow from F alone: the same F keeps the coefficients formed under it.
  if (rate.F == mState.rate.F) return;
  mState.rate = rate;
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

void StereoEnhancer::ProcessBlock(const StereoEnhancerControls& controls,
                                  StereoEnhancerCarry& carry, const double* const* inputs,
                                  double* const* outputs, int nFrames) {
  if (nFrames < 1) return;
  if (ActiveSimdLevel() == SimdLevel::Avx2)
    ProcessStereoAvx2(mState, controls, carry, inputs, outputs, nFrames);
  else
    ProcessStereoSse2(mState, controls, carry, inputs, outputs, nFrames);
}

} // namespace dsp
