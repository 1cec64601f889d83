#pragma once
// The frame loop of the enhancer path, written once over an Ops type (ScalarOps, Sse2Ops,
// Avx2Ops, Avx512Ops, NeonOps). Internal linkage throughout: each variant's source file compiles
// all of it for its own instruction set, and no compiled copy is ever shared with baseline code.
//
// A block runs in chunks of up to StereoEnhancerScratch::kFrames frames, each in four passes:
// 1. per frame, serially: the alternating offset, the drive s with its gains, the smoothed p and
//    q, and the mix, volume and engage values read for that frame;
// 2. the coefficients of every frame, two frames per register, only where p or q moved;
// 3. the filter recursion, serially: both channels in one register, or the left one alone;
// 4. the nonlinearity, wet gain, mix, volume and offset, independent from frame to frame: across
//    frames, Ops::kLanes frames of one channel per register, so the long tanh computations of
//    many frames overlap.
// Every pass does the operations of the plain per-frame form in the same order, so the results
// are the same bit for bit. Passes 1 to 3 use the compiler's two-double vectors, which every
// target lowers to its own registers (or to pairs of scalars).

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "StereoEnhancer.h"
#include "VectorTanh.h"

namespace dsp {
namespace {

// ln(10) / 20 to 13 decimal places: decibels to a natural-log gain exponent.
constexpr double kDbToExp = 0.1151292546497;
// Drive gain into the stages: +24 dB per unit of drive; the wet trim: -8 dB per unit, / 1.3.
constexpr double kDriveGainDb = 24.0;
constexpr double kTrimDb = -8.0;
constexpr double kTrimDivisor = 1.3;
constexpr uint64_t kExponentMask = 0x7FF0000000000000ull;
constexpr int kChunkFrames = StereoEnhancerScratch::kFrames;
const double kAllBits = std::bit_cast<double>(~uint64_t{0});

// Two doubles with the compiler's element-wise operators, as a template argument (target vector
// types carry attributes a template argument would drop).
using DoublePair = double __attribute__((vector_size(16)));

inline DoublePair LoadPair(const double* p) {
  DoublePair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StorePair(double* p, DoublePair v) {
  std::memcpy(p, &v, sizeof v);
}

// True for +-0 and subnormal values: a biased exponent of 0.
inline bool IsZeroOrSubnormal(double x) {
  return (std::bit_cast<uint64_t>(x) & kExponentMask) == 0;
}

// The drive gain and the wet path's factor trim / 1.3 / driveGain for drive s (library exp),
// unless they are those of the last drive.
inline void UpdateGains(StereoEnhancerState& st, double s) {
  if (s == st.gainsDrive) return;
  st.driveGain = std::exp(s * kDriveGainDb * kDbToExp);
  st.wetScale = std::exp(s * kTrimDb * kDbToExp) / kTrimDivisor / st.driveGain;
  st.gainsDrive = s;
}

// Pass 1. Returns true if p or q differs from the p and q of the last coefficients formed.
inline bool ControlPass(StereoEnhancerState& st, const StereoEnhancerControls& controls,
                        StereoEnhancerCarry& carry, int n) {
  StereoEnhancerScratch& sc = st.scratch;
  const double pole = carry.smoothPole;
  const double gain = carry.smoothGain;
  double offset = carry.alternatingOffset;
  double s = carry.amountCurrent;
  double p = st.p;
  double q = st.q;
  uint64_t moved = 0;
  for (int i = 0; i < n; ++i) {
    sc.offset[i] = offset;
    offset = -offset;

    s = controls.amountTarget.load(std::memory_order_relaxed) * gain + s * pole;
    if (IsZeroOrSubnormal(s)) s = 0.0;
    UpdateGains(st, s);
    sc.driveGain[i] = st.driveGain;
    sc.wetScale[i] = st.wetScale;

    p = SmoothControl(p, s);
    q = SmoothControl(q, 1.0 - controls.area.load(std::memory_order_relaxed));
    sc.p[i] = p;
    sc.q[i] = q;
    moved |= (std::bit_cast<uint64_t>(p) ^ st.coefficientsPBits) |
             (std::bit_cast<uint64_t>(q) ^ st.coefficientsQBits);

    sc.mix[i] = controls.mix.load(std::memory_order_relaxed);
    sc.volume[i] = controls.volumeGain.load(std::memory_order_relaxed);
    sc.engaged[i] = controls.engaged.load(std::memory_order_relaxed) == 1 ? kAllBits : 0.0;
  }
  st.p = p;
  st.q = q;
  carry.alternatingOffset = offset;
  carry.amountCurrent = s;
  return moved != 0;
}

// Pass 2: the coefficients of frames 0 .. n - 1 (and of a stale frame n when n is odd, which
// nothing reads), two per register; the last frame's become the ones kept for reuse.
inline void CoefficientPass(StereoEnhancerState& st, int n) {
  StereoEnhancerScratch& sc = st.scratch;
  auto& out = sc.coefficients;
  for (int i = 0; i < n; i += 2) {
    const CoefficientSet<DoublePair> c =
        ComputeCoefficients(st.rate, LoadPair(sc.p + i), LoadPair(sc.q + i));
    StorePair(out.a0Inv + i, c.a0Inv);
    StorePair(out.a1 + i, c.a1);
    StorePair(out.a2 + i, c.a2);
    StorePair(out.b0 + i, c.b0);
    StorePair(out.b1 + i, c.b1);
    StorePair(out.b2 + i, c.b2);
  }
  const int last = n - 1;
  st.coefficients = {out.a0Inv[last], out.a1[last], out.a2[last],
                     out.b0[last],    out.b1[last], out.b2[last]};
  st.coefficientsPBits = std::bit_cast<uint64_t>(sc.p[last]);
  st.coefficientsQBits = std::bit_cast<uint64_t>(sc.q[last]);
}

// The recursion's value type: both channels in one pair, or the left one alone.
template <int Channels>
using RecursionValue = std::conditional_t<Channels == 2, DoublePair, double>;

template <class T>
inline T SplatValue(double x) {
  if constexpr (std::is_same_v<T, double>)
    return x;
  else
    return T{x, x};
}

// The coefficients in every lane of the recursion's value.
template <class T>
struct CoefficientLanes {
  T a0Inv, a1, a2, b0, b1, b2;

  explicit CoefficientLanes(const EnhancerCoefficients& c)
      : a0Inv(SplatValue<T>(c.a0Inv)), a1(SplatValue<T>(c.a1)), a2(SplatValue<T>(c.a2)),
        b0(SplatValue<T>(c.b0)), b1(SplatValue<T>(c.b1)), b2(SplatValue<T>(c.b2)) {}

  // Frame i's coefficients from pass 2.
  CoefficientLanes(const CoefficientSet<double[kChunkFrames]>& c, int i)
      : CoefficientLanes(
            EnhancerCoefficients{c.a0Inv[i], c.a1[i], c.a2[i], c.b0[i], c.b1[i], c.b2[i]}) {}
};

// Pass 3: direct form II, both sums scaled by 1 / a0, as in EnhancerStage; left and right in the
// two lanes, or the left alone. PerFrame: the coefficients of pass 2, else the ones kept.
template <int Channels, bool PerFrame>
inline void RecursionPass(StereoEnhancerState& st, const double* const* inputs, int start, int n) {
  using T = RecursionValue<Channels>;
  StereoEnhancerScratch& sc = st.scratch;
  const double* inL = inputs[0] + start;
  const double* inR = inputs[Channels - 1] + start;
  T v1, v2;
  if constexpr (Channels == 2) {
    v1 = LoadPair(st.vPrev1);
    v2 = LoadPair(st.vPrev2);
  } else {
    v1 = st.vPrev1[0];
    v2 = st.vPrev2[0];
  }
  const CoefficientLanes<T> kept(st.coefficients);
  for (int i = 0; i < n; ++i) {
    const CoefficientLanes<T> k = PerFrame ? CoefficientLanes<T>(sc.coefficients, i) : kept;
    T x;
    if constexpr (Channels == 2)
      x = T{inL[i], inR[i]};
    else
      x = inL[i];
    const T in = SplatValue<T>(sc.driveGain[i]) * x;
    const T v = in - (k.a1 * v1 + k.a2 * v2) * k.a0Inv;
    const T y = (k.b0 * v + k.b1 * v1 + k.b2 * v2) * k.a0Inv;
    v2 = v1;
    v1 = v;
    if constexpr (Channels == 2) {
      sc.y[0][i] = y[0];
      sc.y[1][i] = y[1];
    } else {
      sc.y[0][i] = y;
    }
  }
  if constexpr (Channels == 2) {
    StorePair(st.vPrev1, v1);
    StorePair(st.vPrev2, v2);
  } else {
    st.vPrev1[0] = v1;
    st.vPrev2[0] = v2;
  }
}

// Pass 4 for Ops::kLanes frames from frame i of one channel: x and out hold those frames.
template <class Ops>
[[gnu::always_inline]] inline void OutputLanes(const StereoEnhancerScratch& sc, const double* y,
                                               int i, const double* x, double* out) {
  using V = typename Ops::V;
  const V sign = Ops::Splat(vector_tanh::kSignBit);
  const V weight = Ops::Splat(enhancer::kNonlinearWeight);
  const V input = Ops::Load(x);
  const V offset = Ops::Load(sc.offset + i);
  const V dry = Ops::Sub(input, offset);

  const V linear = Ops::Load(y + i);
  const V y3 = Ops::Mul(Ops::Mul(linear, linear), linear);
  const V y4 = Ops::Mul(y3, linear);
  const V terms = Ops::Sub(Ops::Mul(weight, TanhLanes<Ops>(Ops::Xor(y3, sign))),
                           Ops::Mul(weight, TanhLanes<Ops>(y4)));
  // The analog model inverts at high frequencies; the negation makes the stage non-inverting.
  const V stageOut = Ops::Sub(Ops::Xor(linear, sign), terms);
  const V wet = Ops::Mul(Ops::Load(sc.wetScale + i), stageOut);

  const V mix = Ops::Load(sc.mix + i);
  const V mixed = Ops::Add(Ops::Mul(mix, wet), Ops::Mul(Ops::Sub(Ops::Splat(1.0), mix), dry));
  // The offset of the next frame, -offset, comes off the output.
  const V processed = Ops::Sub(Ops::Mul(Ops::Load(sc.volume + i), mixed), Ops::Xor(offset, sign));
  Ops::Store(out, Ops::Select(Ops::Load(sc.engaged + i), processed, input));
}

// Pass 4 for frames 0 .. n - 1 of one channel; the last few go through a padded copy.
template <class Ops>
inline void OutputPass(const StereoEnhancerScratch& sc, const double* y, const double* x,
                       double* out, int n) {
  constexpr int kLanes = Ops::kLanes;
  int i = 0;
  for (; i + kLanes <= n; i += kLanes)
    OutputLanes<Ops>(sc, y, i, x + i, out + i);
  if constexpr (kLanes == 1) return;
  if (i == n) return;
  double xTail[kLanes] = {};
  double outTail[kLanes];
  std::copy(x + i, x + n, xTail);
  OutputLanes<Ops>(sc, y, i, xTail, outTail);
  std::copy(outTail, outTail + (n - i), out + i);
}

template <class Ops, int Channels>
inline void RunChunks(StereoEnhancerState& st, const StereoEnhancerControls& controls,
                      StereoEnhancerCarry& carry, const double* const* inputs,
                      double* const* outputs, int nFrames) {
  for (int start = 0; start < nFrames; start += kChunkFrames) {
    const int n = std::min(kChunkFrames, nFrames - start);
    if (ControlPass(st, controls, carry, n)) {
      CoefficientPass(st, n);
      RecursionPass<Channels, true>(st, inputs, start, n);
    } else {
      RecursionPass<Channels, false>(st, inputs, start, n);
    }
    for (int ch = 0; ch < Channels; ++ch)
      OutputPass<Ops>(st.scratch, st.scratch.y[ch], inputs[ch] + start, outputs[ch] + start, n);
  }
}

/** The frame loop for one or two channels (see StereoEnhancer::ProcessBlock). */
template <class Ops>
inline void RunFrames(StereoEnhancerState& st, const StereoEnhancerControls& controls,
                      StereoEnhancerCarry& carry, const double* const* inputs,
                      double* const* outputs, int nFrames, int nChannels) {
  if (nChannels == 1)
    RunChunks<Ops, 1>(st, controls, carry, inputs, outputs, nFrames);
  else
    RunChunks<Ops, 2>(st, controls, carry, inputs, outputs, nFrames);
}

/** tanh of u[0 .. n - 1] into out, Ops::kLanes at a time; n a multiple of Ops::kLanes. */
template <class Ops>
inline void TanhArrayOf(const double* u, double* out, int n) {
  for (int i = 0; i + Ops::kLanes <= n; i += Ops::kLanes)
    Ops::Store(out + i, TanhLanes<Ops>(Ops::Load(u + i)));
}

/** One instruction set's path: its frame loop and its tanh. */
template <class Ops>
constexpr EnhancerKernels KernelsOf() {
  return {RunFrames<Ops>, TanhArrayOf<Ops>};
}

} // namespace
} // namespace dsp
