#pragma once
// The vector operations the enhancer path's per-frame work is written with, for SSE2 (the x86-64
// baseline, two doubles per register). The other Ops types (VectorOpsAvx2.h, VectorOpsAvx512.h,
// VectorOpsNeon.h, VectorOpsScalar.h) have the same members for their registers. Internal
// linkage: each source file keeps its own copy, compiled for its own instruction set.

#include <emmintrin.h>

namespace dsp {
namespace {

struct Sse2Ops {
  using V = __m128d;
  static constexpr int kLanes = 2;

  static V Load(const double* p) { return _mm_loadu_pd(p); }
  static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
  static V Splat(double x) { return _mm_set1_pd(x); }
  static V Add(V a, V b) { return _mm_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm_div_pd(a, b); }
  // The second operand where either is NaN.
  static V Min(V a, V b) { return _mm_min_pd(a, b); }
  static V And(V a, V b) { return _mm_and_pd(a, b); }
  // ~a & b
  static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }
  static V Or(V a, V b) { return _mm_or_pd(a, b); }
  static V Xor(V a, V b) { return _mm_xor_pd(a, b); }
  // Per lane: a where the mask's bits are set, b where they are clear (masks are all or nothing).
  static V Select(V mask, V a, V b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
  }
  // The 64-bit lanes shifted left by `bits` and `addend` added, as integers.
  static V ShiftAdd(V v, int bits, long long addend) {
    return _mm_castsi128_pd(
        _mm_add_epi64(_mm_slli_epi64(_mm_castpd_si128(v), bits), _mm_set1_epi64x(addend)));
  }
};

} // namespace
} // namespace dsp
