#include "EnhancerStage.h"

#include <algorithm>
#include <cmath>

#include "Tanh.h"

namespace dsp {

namespace {

// Analog model H(s) = (nu/4 s^2 + mu/2 s) / (alpha/4 s^2 + beta/2 s + gamma), coefficients as
// polynomials in p and q. Single-precision constants, used at their exact double values.
constexpr double kAlphaP2 = -1.1702375735112014e-09;
constexpr double kAlphaP1 = 1.1827552270915476e-09;
constexpr double kAlphaQ = 2.3655102876496414e-10;
constexpr double kBetaP2 = -6.506085981072829e-08;
constexpr double kBetaP1 = 6.612877001543893e-08;
constexpr double kBetaQ = 1.3225754713630522e-08;
constexpr double kBeta0 = 7.885034847276984e-07;
constexpr double kGamma = 4.408584936754778e-05;
constexpr double kTwoGamma = 8.817169873509556e-05;
constexpr double kNuP2 = 5.126665343612778e-23;
constexpr double kNuP1 = -1.590410136920184e-09;
constexpr double kNuQ = -3.180820329351519e-10;
constexpr double kMinusMu = 1.0602733482301119e-06;

// -2 times the alpha and nu constants: the F^2 terms of a1 and b1 (exact doublings).
constexpr double kA1P2 = -2.0 * kAlphaP2; // 2.3404751470224028e-09
constexpr double kA1P1 = -2.0 * kAlphaP1; // -2.365510454183095e-09
constexpr double kA1Q = -2.0 * kAlphaQ;   // -4.731020575299283e-10
constexpr double kB1P2 = -2.0 * kNuP2;    // -1.0253330687225556e-22
constexpr double kB1P1 = -2.0 * kNuP1;    // 3.180820273840368e-09
constexpr double kB1Q = -2.0 * kNuQ;      // 6.361640658703038e-10

// Per-sample control smoothing: single-precision 0.993 and 0.007 widened to double.
constexpr double kSmoothKeep = 0.9929999709129333;
constexpr double kSmoothTake = 0.007000000216066837;

// Weight of each tanh term of the nonlinearity.
constexpr double kNonlinearWeight = 0.001;

constexpr double kMinDesignRate = 1.0;      // Hz
constexpr double kMaxDesignRate = 192000.0; // Hz

} // namespace

void EnhancerStage::Calc(double sampleRate) {
  // Whole hertz, toward zero, then clamped; a NaN rate ends up at the lower limit.
  const double truncated = std::trunc(sampleRate);
  const double F =
      truncated >= kMinDesignRate ? std::min(truncated, kMaxDesignRate) : kMinDesignRate;
  mF = F;
  mF2 = F * F;
  mMuTerm = kMinusMu * F;
  mA0P2 = kBetaP2 + kAlphaP2 * F;
  mA0P1 = kBetaP1 + kAlphaP1 * F;
  mA0Q = kBetaQ + kAlphaQ * F;
  mA2P2 = kAlphaP2 * F - kBetaP2;
  mA2P1 = kAlphaP1 * F - kBetaP1;
  mA2Q = kAlphaQ * F - kBetaQ;
}

double EnhancerStage::Process(double x, double amount, double area) {
  const double p = kSmoothKeep * mAmountSmoothed + kSmoothTake * amount;
  const double q = kSmoothKeep * mAreaInvSmoothed + kSmoothTake * (1.0 - area);
  mAmountSmoothed = p;
  mAreaInvSmoothed = q;

  const double p2 = p * p;
  const double a0 = mF * (mA0P2 * p2 + mA0P1 * p + mA0Q * q + kBeta0) + kGamma;
  const double a1 = kTwoGamma + mF2 * (kA1P2 * p2 + kA1P1 * p + kA1Q * q);
  const double a2 = mF * (mA2P2 * p2 + mA2P1 * p + mA2Q * q - kBeta0) + kGamma;
  const double nuF2 = mF2 * (kNuP2 * p2 + kNuP1 * p + kNuQ * q);
  const double b0 = nuF2 - mMuTerm;
  const double b1 = mF2 * (kB1P2 * p2 + kB1P1 * p + kB1Q * q);
  const double b2 = nuF2 + mMuTerm;

  // Direct form II with the leading coefficient left un-normalised: both sums are scaled by
  // 1 / a0 (one division instead of two; the results differ only by rounding).
  const double v1 = mVPrev1;
  const double v2 = mVPrev2;
  const double a0Inv = 1.0 / a0;
  const double v = x - (a1 * v1 + a2 * v2) * a0Inv;
  const double y = (b0 * v + b1 * v1 + b2 * v2) * a0Inv;
  mVPrev2 = v1;
  mVPrev1 = v;

  // The analog model inverts at high frequencies; the negation makes the stage non-inverting.
  const double y3 = y * y * y;
  const double y4 = y3 * y;
  return -y - (kNonlinearWeight * Tanh(-y3) - kNonlinearWeight * Tanh(y4));
}

void EnhancerStage::Reset() {
  mAmountSmoothed = 0.0;
  mAreaInvSmoothed = 0.0;
  mVPrev1 = 0.0;
  mVPrev2 = 0.0;
}

} // namespace dsp
