#pragma once
// What every implementation of the enhancer stage shares: its constants, the rate terms, the
// per-sample control smoothing and the six filter coefficients, each formed in one fixed order of
// operations. The filter magnifies a change of one unit in the last place of a coefficient up to
// about 1000 times at low frequencies, so the scalar stage and the two-channel path must form
// them identically. Standard library only; never allocates.

#include <algorithm>
#include <cmath>

namespace dsp {

namespace enhancer {

// Analog model H(s) = (nu/4 s^2 + mu/2 s) / (alpha/4 s^2 + beta/2 s + gamma), coefficients as
// polynomials in p and q. Single-precision constants, used at their exact double values.
inline constexpr double kAlphaP2 = -1.1702375735112014e-09;
inline constexpr double kAlphaP1 = 1.1827552270915476e-09;
inline constexpr double kAlphaQ = 2.3655102876496414e-10;
inline constexpr double kBetaP2 = -6.506085981072829e-08;
inline constexpr double kBetaP1 = 6.612877001543893e-08;
inline constexpr double kBetaQ = 1.3225754713630522e-08;
inline constexpr double kBeta0 = 7.885034847276984e-07;
inline constexpr double kGamma = 4.408584936754778e-05;
inline constexpr double kTwoGamma = 8.817169873509556e-05;
inline constexpr double kNuP2 = 5.126665343612778e-23;
inline constexpr double kNuP1 = -1.590410136920184e-09;
inline constexpr double kNuQ = -3.180820329351519e-10;
inline constexpr double kMinusMu = 1.0602733482301119e-06;

// -2 times the alpha and nu constants: the F^2 terms of a1 and b1 (exact doublings).
inline constexpr double kA1P2 = -2.0 * kAlphaP2; // 2.3404751470224028e-09
inline constexpr double kA1P1 = -2.0 * kAlphaP1; // -2.365510454183095e-09
inline constexpr double kA1Q = -2.0 * kAlphaQ;   // -4.731020575299283e-10
inline constexpr double kB1P2 = -2.0 * kNuP2;    // -1.0253330687225556e-22
inline constexpr double kB1P1 = -2.0 * kNuP1;    // 3.180820273840368e-09
inline constexpr double kB1Q = -2.0 * kNuQ;      // 6.361640658703038e-10

// Per-sample control smoothing: single-precision 0.993 and 0.007 widened to double.
inline constexpr double kSmoothKeep = 0.9929999709129333;
inline constexpr double kSmoothTake = 0.007000000216066837;

// Weight of each tanh term of the nonlinearity.
inline constexpr double kNonlinearWeight = 0.001;

inline constexpr double kMinDesignRate = 1.0;      // Hz
inline constexpr double kMaxDesignRate = 192000.0; // Hz

} // namespace enhancer

/** Everything of the coefficients that depends on the sample rate alone. */
struct EnhancerRateTerms {
  double F = 0.0; // design rate, Hz
  double F2 = 0.0;
  double muTerm = 0.0;                      // -mu * F
  double a0P2 = 0.0, a0P1 = 0.0, a0Q = 0.0; // coefficients of a0 / F
  double a2P2 = 0.0, a2P1 = 0.0, a2Q = 0.0; // coefficients of a2 / F

  /** F is `sampleRate` truncated to whole hertz and clamped to 1..192000 (NaN gives 1). */
  static EnhancerRateTerms ForSampleRate(double sampleRate) {
    using namespace enhancer;
    const double truncated = std::trunc(sampleRate);
    const double F =
        truncated >= kMinDesignRate ? std::min(truncated, kMaxDesignRate) : kMinDesignRate;
    EnhancerRateTerms t;
    t.F = F;
    t.F2 = F * F;
    t.muTerm = kMinusMu * F;
    t.a0P2 = kBetaP2 + kAlphaP2 * F;
    t.a0P1 = kBetaP1 + kAlphaP1 * F;
    t.a0Q = kBetaQ + kAlphaQ * F;
    t.a2P2 = kAlphaP2 * F - kBetaP2;
    t.a2P1 = kAlphaP1 * F - kBetaP1;
    t.a2Q = kAlphaQ * F - kBetaQ;
    return t;
  }
};

/**
 * The recursion's coefficients, with 1 / a0 in place of a0 (both sums are scaled by it). T is
 * double, or a vector of doubles (one frame per lane) with the compiler's element-wise operators.
 */
template <class T>
struct CoefficientSet {
  T a0Inv, a1, a2, b0, b1, b2;
};
using EnhancerCoefficients = CoefficientSet<double>;

/** One smoothing step of a stage control: p (drive) or q (complement of the second control). */
inline double SmoothControl(double smoothed, double target) {
  return enhancer::kSmoothKeep * smoothed + enhancer::kSmoothTake * target;
}

/**
 * The coefficients for smoothed controls p and q. The same operations in the same order for every
 * T, so each vector lane holds exactly the double result.
 */
template <class T>
inline CoefficientSet<T> ComputeCoefficients(const EnhancerRateTerms& t, T p, T q) {
  using namespace enhancer;
  const T p2 = p * p;
  const T a0 = t.F * (t.a0P2 * p2 + t.a0P1 * p + t.a0Q * q + kBeta0) + kGamma;
  const T a1 = kTwoGamma + t.F2 * (kA1P2 * p2 + kA1P1 * p + kA1Q * q);
  const T a2 = t.F * (t.a2P2 * p2 + t.a2P1 * p + t.a2Q * q - kBeta0) + kGamma;
  const T nuF2 = t.F2 * (kNuP2 * p2 + kNuP1 * p + kNuQ * q);
  const T b0 = nuF2 - t.muTerm;
  const T b1 = t.F2 * (kB1P2 * p2 + kB1P1 * p + kB1Q * q);
  const T b2 = nuF2 + t.muTerm;
  return {1.0 / a0, a1, a2, b0, b1, b2};
}

} // namespace dsp
