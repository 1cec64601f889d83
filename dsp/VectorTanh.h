#pragma once
// The nonlinearity's tanh on vector lanes, without branches: expm1(2|u|) / (expm1(2|u|) + 2) with
// an expm1 of our own, the same operations for every lane whatever its magnitude. Within a few
// units in the last place of the library's tanh; infinities give +-1, NaN gives NaN. Written
// once over an Ops type; internal linkage, so each source file compiles its own copy for its own
// instruction set.

#include <iterator>

namespace dsp {
namespace {

namespace vector_tanh {

// expm1(x) for 0 <= x <= kExpArgLimit: x = k ln2 + r, |r| <= ln2 / 2, expm1(r) from its Taylor
// series through r^13 (next term below 2e-17 relative), scaled by 2^k built in the exponent.
constexpr double kExpArgLimit = 40.0; // E / (E + 2) rounds to 1 from E = expm1(40) on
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

/**
 * exp(x) - 1 per lane for x in [0, 40], within an ulp or two of the result also where x is tiny
 * (no cancellation: the reduced argument's expm1 is formed directly, and 2^k - 1 is exact).
 * NaN gives NaN.
 */
template <class Ops>
inline typename Ops::V ExpMinusOneLanes(typename Ops::V x) {
  using namespace vector_tanh;
  using V = typename Ops::V;
  const V t = Ops::Add(Ops::Mul(x, Ops::Splat(kInvLn2)), Ops::Splat(kRoundShift));
  const V k = Ops::Sub(t, Ops::Splat(kRoundShift));
  const V r =
      Ops::Sub(Ops::Sub(x, Ops::Mul(k, Ops::Splat(kLn2Hi))), Ops::Mul(k, Ops::Splat(kLn2Lo)));

  // expm1(r) = r + r^2 Q(r), Q by Estrin's scheme (pairs of terms, then pairs of pairs) keeps the
  // chain of dependent operations short; its rounding is scaled down by r^2 <= 0.121.
  const V r2 = Ops::Mul(r, r);
  const V r4 = Ops::Mul(r2, r2);
  const V r8 = Ops::Mul(r4, r4);
  const V from2 = MulAdd<Ops>(ExpTermPair<Ops>(2, r), ExpTermPair<Ops>(4, r), r2);
  const V from6 = MulAdd<Ops>(ExpTermPair<Ops>(6, r), ExpTermPair<Ops>(8, r), r2);
  const V from10 = MulAdd<Ops>(ExpTermPair<Ops>(10, r), ExpTermPair<Ops>(12, r), r2);
  const V higher = MulAdd<Ops>(MulAdd<Ops>(from2, from6, r4), from10, r8);
  const V reducedMinusOne = MulAdd<Ops>(r, higher, r2);

  // expm1(x) = 2^k expm1(r) + (2^k - 1); 2^k is built in the exponent bits.
  const V scale = Ops::ShiftAdd(t, kMantissaBits, kOneBits);
  return Ops::Add(Ops::Mul(scale, reducedMinusOne), Ops::Sub(scale, Ops::Splat(1.0)));
}

/**
 * tanh per lane as +-E / (E + 2) with E = expm1(2|u|): one form for every magnitude, so the cost
 * never depends on the signal and no branch can be mispredicted. Arguments of 20 and more give
 * +-1 (the exp argument is capped at 40); infinities give +-1, NaN gives NaN.
 */
template <class Ops>
[[gnu::always_inline]] inline typename Ops::V TanhLanes(typename Ops::V u) {
  using namespace vector_tanh;
  using V = typename Ops::V;
  const V sign = Ops::Splat(kSignBit);
  const V magnitude = Ops::AndNot(sign, u);
  // NaN passes through the min (its second operand) and the expm1.
  const V e =
      ExpMinusOneLanes<Ops>(Ops::Min(Ops::Splat(kExpArgLimit), Ops::Add(magnitude, magnitude)));
  const V result = Ops::Div(e, Ops::Add(e, Ops::Splat(2.0)));
  return Ops::Or(result, Ops::And(sign, u));
}

} // namespace
} // namespace dsp
