#pragma once
// The nonlinearity's tanh on two lanes at once, without branches: the series of dsp::Tanh for
// small magnitudes (bit for bit the same values) and 1 - 2 / (exp(2|u|) + 1) above, with an exp
// of our own, blended per lane. Within a few units in the last place of dsp::Tanh; non-finite
// in, non-finite out (infinities give +-1). SSE2, the x86-64 baseline.

#include <emmintrin.h>
#include <iterator>

#include "Tanh.h"

namespace dsp {

namespace vector_tanh {

// exp(x) for 0 <= x <= kExpArgLimit: x = k ln2 + r, |r| <= ln2 / 2, exp(r) from its Taylor
// series through r^13 (next term below 1e-17 relative), scaled by 2^k built in the exponent.
inline constexpr double kExpArgLimit = 40.0; // 1 - 2 / (exp(40) + 1) rounds to 1
inline constexpr double kInvLn2 = 1.4426950408889634;
inline constexpr double kLn2Hi = 6.93147180369123816490e-01; // 21 low bits zero: k * kLn2Hi exact
inline constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 - kLn2Hi
// 1.5 * 2^52: adding it rounds to a whole number, which lands in the low mantissa bits.
inline constexpr double kRoundShift = 6755399441055744.0;
inline constexpr int kMantissaBits = 52;
inline constexpr long long kOneBits = 0x3FF0000000000000ll; // the bits of 1.0
inline constexpr double kSignBit = -0.0;
// 1 / n! for n = 13 down to 0.
inline constexpr double kExpTaylor[] = {1.0 / 6227020800.0,
                                        1.0 / 479001600.0,
                                        1.0 / 39916800.0,
                                        1.0 / 3628800.0,
                                        1.0 / 362880.0,
                                        1.0 / 40320.0,
                                        1.0 / 5040.0,
                                        1.0 / 720.0,
                                        1.0 / 120.0,
                                        1.0 / 24.0,
                                        1.0 / 6.0,
                                        1.0 / 2.0,
                                        1.0,
                                        1.0};

} // namespace vector_tanh

/** exp(x) per lane for x in [0, 40]; NaN gives NaN. */
inline __m128d ExpPair(__m128d x) {
  using namespace vector_tanh;
  const __m128d t = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(kInvLn2)), _mm_set1_pd(kRoundShift));
  const __m128d k = _mm_sub_pd(t, _mm_set1_pd(kRoundShift));
  const __m128d r = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(k, _mm_set1_pd(kLn2Hi))),
                               _mm_mul_pd(k, _mm_set1_pd(kLn2Lo)));
  __m128d poly = _mm_set1_pd(kExpTaylor[0]);
  for (int n = 1; n < static_cast<int>(std::size(kExpTaylor)); ++n)
    poly = _mm_add_pd(_mm_mul_pd(poly, r), _mm_set1_pd(kExpTaylor[n]));
  const __m128i scaleBits =
      _mm_add_epi64(_mm_slli_epi64(_mm_castpd_si128(t), kMantissaBits), _mm_set1_epi64x(kOneBits));
  return _mm_mul_pd(poly, _mm_castsi128_pd(scaleBits));
}

/** tanh per lane. */
inline __m128d TanhPair(__m128d u) {
  using namespace tanh_detail;
  using namespace vector_tanh;
  const __m128d sign = _mm_set1_pd(kSignBit);
  const __m128d magnitude = _mm_andnot_pd(sign, u);

  const __m128d u2 = _mm_mul_pd(u, u);
  __m128d poly = _mm_add_pd(_mm_set1_pd(kC11), _mm_mul_pd(u2, _mm_set1_pd(kC13)));
  poly = _mm_add_pd(_mm_set1_pd(kC9), _mm_mul_pd(u2, poly));
  poly = _mm_add_pd(_mm_set1_pd(kC7), _mm_mul_pd(u2, poly));
  poly = _mm_add_pd(_mm_set1_pd(kC5), _mm_mul_pd(u2, poly));
  poly = _mm_add_pd(_mm_set1_pd(kC3), _mm_mul_pd(u2, poly));
  const __m128d series = _mm_add_pd(u, _mm_mul_pd(_mm_mul_pd(u, u2), poly));

  // NaN passes through the min (its second operand) and the exp.
  const __m128d e =
      ExpPair(_mm_min_pd(_mm_set1_pd(kExpArgLimit), _mm_add_pd(magnitude, magnitude)));
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d large = _mm_sub_pd(one, _mm_div_pd(_mm_set1_pd(2.0), _mm_add_pd(e, one)));
  const __m128d signedLarge = _mm_or_pd(large, _mm_and_pd(sign, u));

  const __m128d useSeries = _mm_cmplt_pd(magnitude, _mm_set1_pd(kSeriesLimit));
  return _mm_or_pd(_mm_and_pd(useSeries, series), _mm_andnot_pd(useSeries, signedLarge));
}

} // namespace dsp
