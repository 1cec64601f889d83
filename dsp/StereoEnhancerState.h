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

/**
 * One instruction-set variant of the frame loop (see StereoEnhancerLoop.h); each runs the same
 * arithmetic. Defined only in builds for the matching processor family.
 */
struct EnhancerKernels {
  void (*process)(StereoEnhancerState& state, const StereoEnhancerControls& controls,
                  StereoEnhancerCarry& carry, const double* const* inputs, double* const* outputs,
                  int nFrames, int nChannels);
  // tanh of u[0 .. n - 1] into out, the loop's own tanh; n a multiple of the register width.
  void (*tanhArray)(const double* u, double* out, int n);
};

extern const EnhancerKernels kScalarKernels;
#if defined(__x86_64__)
extern const EnhancerKernels kSse2Kernels;
extern const EnhancerKernels kAvx2Kernels;   // only on processors with AVX2
extern const EnhancerKernels kAvx512Kernels; // only on processors with AVX-512F
#elif defined(__aarch64__)
extern const EnhancerKernels kNeonKernels;
#endif

} // namespace dsp
