#pragma once
// One channel of the enhancer: a second-order recursive filter whose coefficients are
// recomputed every sample from two smoothed controls (drive p, complement q of the second
// control), followed by a weak odd-and-even tanh nonlinearity.
//
// Not synchronised: one thread at a time (the audio thread). Never allocates.

#include "EnhancerModel.h"

namespace dsp {

class EnhancerStage {
public:
  /** Recomputes the rate terms for `sampleRate` (Hz). Leaves the state alone. */
  void Calc(double sampleRate);

  /**
   * Advances one sample. `amount` is the drive (0 .. 0.95238), `area` the second control (0..1).
   * Returns the output sample.
   */
  double Process(double input, double amount, double area);

  /** Clears p, q and the two delayed internal values; the rate terms stay. */
  void Reset();

  /** Design rate F in Hz: the sample rate truncated to whole hertz, clamped to 1..192000. */
  double DesignRate() const { return mRate.F; }
  double SmoothedAmount() const { return mAmountSmoothed; }
  double SmoothedAreaInv() const { return mAreaInvSmoothed; }

private:
  // State
  double mAmountSmoothed = 0.0;  // p
  double mAreaInvSmoothed = 0.0; // q, smoothed (1 - area)
  double mVPrev1 = 0.0;
  double mVPrev2 = 0.0;

  EnhancerRateTerms mRate; // depend on F only
};

} // namespace dsp
