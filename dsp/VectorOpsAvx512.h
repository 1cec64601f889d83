#pragma once
// Sse2Ops's members for AVX-512 registers (eight doubles). Only for a source file that compiles
// the code using it for AVX-512 (see StereoEnhancerAvx512.cpp): internal linkage, never shared.

#include <immintrin.h>

namespace dsp {
namespace {

struct Avx512Ops {
  using V = __m512d;
  static constexpr int kLanes = 8;

  static __m512i Bits(V v) { return _mm512_castpd_si512(v); }
  static V Doubles(__m512i v) { return _mm512_castsi512_pd(v); }

  static V Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
  static V Splat(double x) { return _mm512_set1_pd(x); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm512_div_pd(a, b); }
  static V Min(V a, V b) { return _mm512_min_pd(a, b); }
  static V And(V a, V b) { return Doubles(_mm512_and_si512(Bits(a), Bits(b))); }
  static V AndNot(V a, V b) { return Doubles(_mm512_andnot_si512(Bits(a), Bits(b))); }
  static V Or(V a, V b) { return Doubles(_mm512_or_si512(Bits(a), Bits(b))); }
  static V Xor(V a, V b) { return Doubles(_mm512_xor_si512(Bits(a), Bits(b))); }
  static V Select(V mask, V a, V b) {
    // (mask & a) | (~mask & b) in one instruction: truth table 0xCA of (mask, a, b).
    return Doubles(_mm512_ternarylogic_epi64(Bits(mask), Bits(a), Bits(b), 0xCA));
  }
  static V ShiftAdd(V v, int bits, long long addend) {
    return Doubles(_mm512_add_epi64(_mm512_slli_epi64(Bits(v), bits), _mm512_set1_epi64(addend)));
  }
};

} // namespace
} // namespace dsp
