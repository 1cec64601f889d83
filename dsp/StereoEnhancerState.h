#pragma once
// The state of the two-channel enhancer path, shared by its instruction-set variants.

#include <cstdint>

#include "EnhancerModel.h"

namespace dsp {

/**
 * Per-frame values of one chunk of a block, passed from the serial passes of the frame loop to
 * the ones that run across frames (see StereoEnhancerLoop.h).
 */
struct StereoEnhancerScratch {
  static constexpr int kFrames = 64; // a multiple of every vector width

  double offset[kFrames];    // the alternating offset subtracted from the dry signal
  double driveGain[kFrames]; // gain into the stages
  double wetScale[kFrames];  // trim / 1.3 / driveGain
  double mix[kFrames];
  double volume[kFrames];
  double engaged[kFrames]; // all bits set where the processed signal goes out, else zero
  double p[kFrames];
  double q[kFrames];
  CoefficientSet<double[kFrames]> coefficients; // where p or q moved within the chunk
  double y[2][kFrames];                         // the stages' linear output, left and right
};

struct StereoEnhancerState {
  // No double has this bit pattern after smoothing (a NaN): the coefficients must be formed.
  static constexpr uint64_t kNoCoefficients = ~uint64_t{0};

  double p = 0.0; // smoothed drive, the same for both channels
  double q = 0.0; // smoothed complement of the second control, the same for both channels
  double vPrev1[2] = {0.0, 0.0}; // internal signal v one sample back: left, right
  double vPrev2[2] = {0.0, 0.0}; // two samples back
  EnhancerRateTerms rate;

  // The coefficients last formed, and the bit patterns of the p and q they were formed from.
  EnhancerCoefficients coefficients{};
  uint64_t coefficientsPBits = kNoCoefficients;
  uint64_t coefficientsQBits = kNoCoefficients;

  // The drive and wet gains last formed, and the drive s they belong to (NaN: none yet).
  double gainsDrive = __builtin_nan("");
  double driveGain = 1.0;
  double wetScale = 1.0;

  StereoEnhancerScratch scratch{};
};

struct StereoEnhancerControls;
struct StereoEnhancerCarry;

/** The two variants of the frame loop; each runs the same arithmetic. */
void ProcessStereoSse2(StereoEnhancerState& state, const StereoEnhancerControls& controls,
                       StereoEnhancerCarry& carry, const double* const* inputs,
                       double* const* outputs, int nFrames);
/** Only on processors with AVX2. */
void ProcessStereoAvx2(StereoEnhancerState& state, const StereoEnhancerControls& controls,
                       StereoEnhancerCarry& carry, const double* const* inputs,
                       double* const* outputs, int nFrames);

} // namespace dsp
