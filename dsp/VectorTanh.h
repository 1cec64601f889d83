#pragma once
// The nonlinearity's tanh on vector lanes, without branches: the series of dsp::Tanh for small
// magnitudes (bit for bit the same values) and 1 - 2 / (exp(2|u|) + 1) above, with an exp of our
// own, blended per lane. Within a few units in the last place of dsp::Tanh; non-finite in,
// non-finite out (infinities give +-1). Written once over an Ops type (Sse2Ops, Avx2Ops);
// internal linkage, so each source file compiles its own copy for its own instruction set.

#include <iterator>

#include "Tanh.h"
#include "VectorOps.h"

namespace dsp {
namespace {

namespace vector_tanh {

// exp(x) for 0 <= x <= kExpArgLimit: x = k ln2 + r, |r| <= ln2 / 2, exp(r) from its Taylor
// series through r^13 (next term below 1e-17 relative), scaled by 2^k built in the exponent.
constexpr double kExpArgLimit = 40.0; // 1 - 2 / (exp(40) + 1) rounds to 1
constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kLn2Hi = 6.93147180369123816490e-01; // 21 low bits zero: k * kLn2Hi exact
constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 - kLn2Hi
// 1.5 * 2^52: adding it rounds to a whole number, which lands in the low mantissa bits.
constexpr double kRoundShift = 6755399441055744.0;
constexpr int kMantissaBits = 52;
constexpr long long kOneBits = 0x3FF0000000000000ll; // the bits of 1.0
constexpr double kSignBit = -0.0;
// 1 / n! for n = 0 .. 13.
constexpr double kExpTaylor[] = {1.0,
                                 1.0,
                                 1.0 / 2.0,
                                 1.0 / 6.0,
                                 1.0 / 24.0,
                                 1.0 / 120.0,
                                 1.0 / 720.0,
                                 1.0 / 5040.0,
                                 1.0 / 40320.0,
                                 1.0 / 362880.0,
                                 1.0 / 3628800.0,
                                 1.0 / 39916800.0,
                                 1.0 / 479001600.0,
                                 1.0 / 6227020800.0};
static_assert(std::size(kExpTaylor) == 14);

} // namespace vector_tanh

// Terms n and n + 1 of the exp series: c[n] + c[n + 1] r.
template <class Ops>
inline typename Ops::V ExpTermPair(int n, typename Ops::V r) {
  using namespace vector_tanh;
  return Ops::Add(Ops::Splat(kExpTaylor[n]), Ops::Mul(Ops::Splat(kExpTaylor[n + 1]), r));
}

// low + high * power
template <class Ops>
inline typename Ops::V MulAdd(typename Ops::V low, typename Ops::V high, typename Ops::V power) {
  return Ops::Add(low, Ops::Mul(high, power));
}

/** exp(x) per lane for x in [0, 40]; NaN gives NaN. */
template <class Ops>
inline typename Ops::V ExpLanes(typename Ops::V x) {
  using namespace vector_tanh;
  using V = typename Ops::V;
  const V t = Ops::Add(Ops::Mul(x, Ops::Splat(kInvLn2)), Ops::Splat(kRoundShift));
  const V k = Ops::Sub(t, Ops::Splat(kRoundShift));
  const V r =
      Ops::Sub(Ops::Sub(x, Ops::Mul(k, Ops::Splat(kLn2Hi))), Ops::Mul(k, Ops::Splat(kLn2Lo)));

  // exp(r) = 1 + (r + r^2 Q(r)), Q by Estrin's scheme (pairs of terms, then pairs of pairs) keeps
  // the chain of dependent operations short; its rounding is scaled down by r^2 <= 0.121, and the
  // two leading terms are added last, as in Horner's scheme, to keep the result within an ulp.
  const V r2 = Ops::Mul(r, r);
  const V r4 = Ops::Mul(r2, r2);
  const V r8 = Ops::Mul(r4, r4);
  const V from2 = MulAdd<Ops>(ExpTermPair<Ops>(2, r), ExpTermPair<Ops>(4, r), r2);
  const V from6 = MulAdd<Ops>(ExpTermPair<Ops>(6, r), ExpTermPair<Ops>(8, r), r2);
  const V from10 = MulAdd<Ops>(ExpTermPair<Ops>(10, r), ExpTermPair<Ops>(12, r), r2);
  const V higher = MulAdd<Ops>(MulAdd<Ops>(from2, from6, r4), from10, r8);
  const V series = Ops::Add(Ops::Splat(1.0), MulAdd<Ops>(r, higher, r2));

  return Ops::Mul(series, Ops::ShiftAdd(t, kMantissaBits, kOneBits));
}

// tanh by its series, for lanes below the series limit.
template <class Ops>
inline typename Ops::V TanhSeries(typename Ops::V u) {
  using namespace tanh_detail;
  using V = typename Ops::V;
  const V u2 = Ops::Mul(u, u);
  V poly = Ops::Add(Ops::Splat(kC11), Ops::Mul(u2, Ops::Splat(kC13)));
  poly = Ops::Add(Ops::Splat(kC9), Ops::Mul(u2, poly));
  poly = Ops::Add(Ops::Splat(kC7), Ops::Mul(u2, poly));
  poly = Ops::Add(Ops::Splat(kC5), Ops::Mul(u2, poly));
  poly = Ops::Add(Ops::Splat(kC3), Ops::Mul(u2, poly));
  return Ops::Add(u, Ops::Mul(Ops::Mul(u, u2), poly));
}

// tanh as +-(1 - 2 / (exp(2|u|) + 1)), for lanes at or above the series limit (and NaN).
template <class Ops>
inline typename Ops::V TanhLarge(typename Ops::V u, typename Ops::V magnitude) {
  using namespace vector_tanh;
  using V = typename Ops::V;
  // NaN passes through the min (its second operand) and the exp.
  const V e = ExpLanes<Ops>(Ops::Min(Ops::Splat(kExpArgLimit), Ops::Add(magnitude, magnitude)));
  const V one = Ops::Splat(1.0);
  const V large = Ops::Sub(one, Ops::Div(Ops::Splat(2.0), Ops::Add(e, one)));
  return Ops::Or(large, Ops::And(Ops::Splat(kSignBit), u));
}

/**
 * tanh per lane: the series below the limit, the exp form above, chosen per lane by a mask. Where
 * every lane of the register falls on the same side, only that side is computed: one branch per
 * register, which audio (slowly varying from frame to frame) rarely sends the other way.
 */
template <class Ops>
[[gnu::always_inline]] inline typename Ops::V TanhLanes(typename Ops::V u) {
  using V = typename Ops::V;
  const V magnitude = Ops::AndNot(Ops::Splat(vector_tanh::kSignBit), u);
  const V small = Ops::Less(magnitude, Ops::Splat(tanh_detail::kSeriesLimit));
  const int smallLanes = Ops::LaneMask(small);
  if (smallLanes == Ops::kEveryLane) return TanhSeries<Ops>(u);
  if (smallLanes == 0) return TanhLarge<Ops>(u, magnitude);
  return Ops::Select(small, TanhSeries<Ops>(u), TanhLarge<Ops>(u, magnitude));
}

/** tanh of both lanes on SSE2. */
inline __m128d TanhPair(__m128d u) {
  return TanhLanes<Sse2Ops>(u);
}

} // namespace
} // namespace dsp
