#pragma once
// The frame loop of the two-channel enhancer path, written once for both instruction-set
// variants: each variant's source file instantiates it with its own nonlinearity and calls it
// from a function compiled for that instruction set. Internal linkage throughout, so the two
// source files never share a compiled copy of anything here.

#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "StereoEnhancer.h"

namespace dsp {
namespace {

// ln(10) / 20 to 13 decimal places: decibels to a natural-log gain exponent.
constexpr double kDbToExp = 0.1151292546497;
// Drive gain into the stages: +24 dB per unit of drive; the wet trim: -8 dB per unit, / 1.3.
constexpr double kDriveGainDb = 24.0;
constexpr double kTrimDb = -8.0;
constexpr double kTrimDivisor = 1.3;
constexpr uint64_t kExponentMask = 0x7FF0000000000000ull;
constexpr int kLeft = 0;
constexpr int kRight = 1;

// True for +-0 and subnormal values: a biased exponent of 0.
inline bool IsZeroOrSubnormal(double x) {
  return (std::bit_cast<uint64_t>(x) & kExponentMask) == 0;
}

// The coefficients in both lanes of a register.
struct CoefficientLanes {
  __m128d a0Inv, a1, a2, b0, b1, b2;

  explicit CoefficientLanes(const EnhancerCoefficients& c)
      : a0Inv(_mm_set1_pd(c.a0Inv)), a1(_mm_set1_pd(c.a1)), a2(_mm_set1_pd(c.a2)),
        b0(_mm_set1_pd(c.b0)), b1(_mm_set1_pd(c.b1)), b2(_mm_set1_pd(c.b2)) {}
};

// Forms the coefficients for the current p and q unless they are those of the last ones.
inline bool UpdateCoefficients(StereoEnhancerState& st, double p, double q) {
  const uint64_t pBits = std::bit_cast<uint64_t>(p);
  const uint64_t qBits = std::bit_cast<uint64_t>(q);
  if (pBits == st.coefficientsPBits && qBits == st.coefficientsQBits) return false;
  st.coefficients = ComputeCoefficients(st.rate, p, q);
  st.coefficientsPBits = pBits;
  st.coefficientsQBits = qBits;
  return true;
}

// The drive gain and the wet path's factor trim / 1.3 / driveGain for drive s (library exp),
// unless they are those of the last drive.
inline void UpdateGains(StereoEnhancerState& st, double s) {
  if (s == st.gainsDrive) return;
  st.driveGain = std::exp(s * kDriveGainDb * kDbToExp);
  st.wetScale = std::exp(s * kTrimDb * kDbToExp) / kTrimDivisor / st.driveGain;
  st.gainsDrive = s;
}

// Nonlinearity: a type with `static __m128d Terms(__m128d y3, __m128d y4)` giving
// 0.001 tanh(-y3) - 0.001 tanh(y4) per lane.
template <class Nonlinearity>
[[gnu::always_inline]] inline void
RunFrames(StereoEnhancerState& st, const StereoEnhancerControls& controls,
          StereoEnhancerCarry& carry, const double* const* inputs, double* const* outputs,
          int nFrames) {
  const double* inL = inputs[kLeft];
  const double* inR = inputs[kRight];
  double* outL = outputs[kLeft];
  double* outR = outputs[kRight];

  const double pole = carry.smoothPole;
  const double gain = carry.smoothGain;
  double offset = carry.alternatingOffset;
  double s = carry.amountCurrent;
  double p = st.p;
  double q = st.q;
  __m128d v1 = _mm_loadu_pd(st.vPrev1);
  __m128d v2 = _mm_loadu_pd(st.vPrev2);
  CoefficientLanes k(st.coefficients);
  const __m128d signBit = _mm_set1_pd(-0.0);

  for (int i = 0; i < nFrames; ++i) {
    const double o = offset;
    offset = -o;

    s = controls.amountTarget.load(std::memory_order_relaxed) * gain + s * pole;
    if (IsZeroOrSubnormal(s)) s = 0.0;
    UpdateGains(st, s);

    const double area = controls.area.load(std::memory_order_relaxed);
    p = SmoothControl(p, s);
    q = SmoothControl(q, 1.0 - area);
    if (UpdateCoefficients(st, p, q)) k = CoefficientLanes(st.coefficients);

    const __m128d x = _mm_setr_pd(inL[i], inR[i]);
    const __m128d dry = _mm_sub_pd(x, _mm_set1_pd(o));

    // Direct form II, both sums scaled by 1 / a0, as in EnhancerStage.
    const __m128d in = _mm_mul_pd(_mm_set1_pd(st.driveGain), x);
    const __m128d v =
        _mm_sub_pd(in, _mm_mul_pd(_mm_add_pd(_mm_mul_pd(k.a1, v1), _mm_mul_pd(k.a2, v2)), k.a0Inv));
    const __m128d y = _mm_mul_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(k.b0, v), _mm_mul_pd(k.b1, v1)), _mm_mul_pd(k.b2, v2)),
        k.a0Inv);
    v2 = v1;
    v1 = v;

    const __m128d y3 = _mm_mul_pd(_mm_mul_pd(y, y), y);
    const __m128d y4 = _mm_mul_pd(y3, y);
    const __m128d stageOut = _mm_sub_pd(_mm_xor_pd(y, signBit), Nonlinearity::Terms(y3, y4));
    const __m128d wet = _mm_mul_pd(_mm_set1_pd(st.wetScale), stageOut);

    const double mix = controls.mix.load(std::memory_order_relaxed);
    const __m128d mixed =
        _mm_add_pd(_mm_mul_pd(_mm_set1_pd(mix), wet), _mm_mul_pd(_mm_set1_pd(1.0 - mix), dry));

    __m128d result = x;
    if (controls.engaged.load(std::memory_order_relaxed) == 1) {
      const double volume = controls.volumeGain.load(std::memory_order_relaxed);
      result = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(volume), mixed), _mm_set1_pd(offset));
    }
    _mm_storel_pd(outL + i, result);
    _mm_storeh_pd(outR + i, result);
  }

  _mm_storeu_pd(st.vPrev1, v1);
  _mm_storeu_pd(st.vPrev2, v2);
  st.p = p;
  st.q = q;
  carry.alternatingOffset = offset;
  carry.amountCurrent = s;
}

} // namespace
} // namespace dsp
