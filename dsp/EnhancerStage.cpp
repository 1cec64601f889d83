#include "EnhancerStage.h"

#include "EnhancerModel.h"
#include "Tanh.h"

namespace dsp {

void EnhancerStage::Calc(double sampleRate) {
  mRate = EnhancerRateTerms::ForSampleRate(sampleRate);
}

double EnhancerStage::Process(double x, double amount, double area) {
  const double p = SmoothControl(mAmountSmoothed, amount);
  const double q = SmoothControl(mAreaInvSmoothed, 1.0 - area);
  mAmountSmoothed = p;
  mAreaInvSmoothed = q;
  const EnhancerCoefficients c = ComputeCoefficients(mRate, p, q);

  // Direct form II with the leading coefficient left un-normalised: both sums are scaled by
  // 1 / a0 (one division instead of two; the results differ only by rounding).
  const double v1 = mVPrev1;
  const double v2 = mVPrev2;
  const double v = x - (c.a1 * v1 + c.a2 * v2) * c.a0Inv;
  const double y = (c.b0 * v + c.b1 * v1 + c.b2 * v2) * c.a0Inv;
  mVPrev2 = v1;
  mVPrev1 = v;

  // The analog model inverts at high frequencies; the negation makes the stage non-inverting.
  const double y3 = y * y * y;
  const double y4 = y3 * y;
  return -y - (enhancer::kNonlinearWeight * Tanh(-y3) - enhancer::kNonlinearWeight * Tanh(y4));
}

void EnhancerStage::Reset() {
  mAmountSmoothed = 0.0;
  mAreaInvSmoothed = 0.0;
  mVPrev1 = 0.0;
  mVPrev2 = 0.0;
}

} // namespace dsp
