#pragma once
// Sse2Ops's members for AVX2 registers (four doubles). Only for a source file that compiles the
// code using it for AVX2 (see StereoEnhancerAvx2.cpp): internal linkage, never shared.

#include <immintrin.h>

namespace dsp {
namespace {

struct Avx2Ops {
  using V = __m256d;
  static constexpr int kLanes = 4;

  static V Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V Splat(double x) { return _mm256_set1_pd(x); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  static V Min(V a, V b) { return _mm256_min_pd(a, b); }
  static V And(V a, V b) { return _mm256_and_pd(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_pd(a, b); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
  static V ShiftAdd(V v, int bits, long long addend) {
    return _mm256_castsi256_pd(_mm256_add_epi64(_mm256_slli_epi64(_mm256_castpd_si256(v), bits),
                                                _mm256_set1_epi64x(addend)));
  }
};

} // namespace
} // namespace dsp
