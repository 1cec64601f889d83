// The two-channel enhancer path with AVX2: the four tanh values of a frame in one register.
// Only the functions marked for AVX2 use it, and only after the processor was found to have it;
// everything else in this file is compiled for the baseline, so nothing here can leak wider
// instructions into code that other files share.

#include <immintrin.h>

#include "StereoEnhancerLoop.h"
#include "VectorTanh.h"
#include "VectorTanhAvx2.h"

namespace dsp {

namespace {

// exp(x) per lane for x in [0, 40]; NaN gives NaN. The same steps as ExpPair.
[[gnu::target("avx2")]] inline __m256d ExpQuad(__m256d x) {
  using namespace vector_tanh;
  const __m256d t =
      _mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(kInvLn2)), _mm256_set1_pd(kRoundShift));
  const __m256d k = _mm256_sub_pd(t, _mm256_set1_pd(kRoundShift));
  const __m256d r = _mm256_sub_pd(_mm256_sub_pd(x, _mm256_mul_pd(k, _mm256_set1_pd(kLn2Hi))),
                                  _mm256_mul_pd(k, _mm256_set1_pd(kLn2Lo)));
  __m256d poly = _mm256_set1_pd(kExpTaylor[0]);
  for (int n = 1; n < static_cast<int>(std::size(kExpTaylor)); ++n)
    poly = _mm256_add_pd(_mm256_mul_pd(poly, r), _mm256_set1_pd(kExpTaylor[n]));
  const __m256i scaleBits = _mm256_add_epi64(
      _mm256_slli_epi64(_mm256_castpd_si256(t), kMantissaBits), _mm256_set1_epi64x(kOneBits));
  return _mm256_mul_pd(poly, _mm256_castsi256_pd(scaleBits));
}

// tanh per lane. The same steps as TanhPair.
[[gnu::target("avx2")]] inline __m256d TanhQuad(__m256d u) {
  using namespace tanh_detail;
  using namespace vector_tanh;
  const __m256d sign = _mm256_set1_pd(kSignBit);
  const __m256d magnitude = _mm256_andnot_pd(sign, u);

  const __m256d u2 = _mm256_mul_pd(u, u);
  __m256d poly = _mm256_add_pd(_mm256_set1_pd(kC11), _mm256_mul_pd(u2, _mm256_set1_pd(kC13)));
  poly = _mm256_add_pd(_mm256_set1_pd(kC9), _mm256_mul_pd(u2, poly));
  poly = _mm256_add_pd(_mm256_set1_pd(kC7), _mm256_mul_pd(u2, poly));
  poly = _mm256_add_pd(_mm256_set1_pd(kC5), _mm256_mul_pd(u2, poly));
  poly = _mm256_add_pd(_mm256_set1_pd(kC3), _mm256_mul_pd(u2, poly));
  const __m256d series = _mm256_add_pd(u, _mm256_mul_pd(_mm256_mul_pd(u, u2), poly));

  const __m256d e =
      ExpQuad(_mm256_min_pd(_mm256_set1_pd(kExpArgLimit), _mm256_add_pd(magnitude, magnitude)));
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d large =
      _mm256_sub_pd(one, _mm256_div_pd(_mm256_set1_pd(2.0), _mm256_add_pd(e, one)));
  const __m256d signedLarge = _mm256_or_pd(large, _mm256_and_pd(sign, u));

  const __m256d useSeries = _mm256_cmp_pd(magnitude, _mm256_set1_pd(kSeriesLimit), _CMP_LT_OQ);
  return _mm256_blendv_pd(signedLarge, series, useSeries);
}

struct QuadNonlinearity {
  // Lanes -y3 left, -y3 right, y4 left, y4 right.
  [[gnu::target("avx2")]] static __m128d Terms(__m128d y3, __m128d y4) {
    const __m128d minusY3 = _mm_xor_pd(y3, _mm_set1_pd(-0.0));
    const __m256d weighted = _mm256_mul_pd(_mm256_set1_pd(enhancer::kNonlinearWeight),
                                           TanhQuad(_mm256_set_m128d(y4, minusY3)));
    return _mm_sub_pd(_mm256_castpd256_pd128(weighted), _mm256_extractf128_pd(weighted, 1));
  }
};

} // namespace

[[gnu::target("avx2")]] void ProcessStereoAvx2(StereoEnhancerState& state,
                                               const StereoEnhancerControls& controls,
                                               StereoEnhancerCarry& carry,
                                               const double* const* inputs, double* const* outputs,
                                               int nFrames) {
  RunFrames<QuadNonlinearity>(state, controls, carry, inputs, outputs, nFrames);
}

[[gnu::target("avx2")]] void TanhQuadAvx2(const double* u, double* out) {
  _mm256_storeu_pd(out, TanhQuad(_mm256_loadu_pd(u)));
}

} // namespace dsp
