/*
 * Implements Sse2Ops's interface on AArch64 Advanced SIMD. Each member maps onto one or two NEON
 * intrinsics. Bits and Doubles reinterpret the lanes as 64-bit integers, so the logic and shift
 * members can work on raw bit patterns.
 */
#pragma once
// Sse2Ops's members for AArch64's Advanced SIMD registers (two doubles). Internal linkage.

#include <arm_neon.h>

namespace dsp {
namespace {

struct NeonOps {
  using V = float64x2_t;
  static constexpr int kLanes = 2;

  static uint64x2_t Bits(V v) { return vreinterpretq_u64_f64(v); }
  static V Doubles(uint64x2_t v) { return vreinterpretq_f64_u64(v); }

  static V Load(const double* p) { return vld1q_f64(p); }
  static void Store(double* p, V v) { vst1q_f64(p, v); }
  static V Splat(double x) { return vdupq_n_f64(x); }
  static V Add(V a, V b) { return vaddq_f64(a, b); }
  static V Sub(V a, V b) { return vsubq_f64(a, b); }
  static V Mul(V a, V b) { return vmulq_f64(a, b); }
  static V Div(V a, V b) { return vdivq_f64(a, b); }
  // The second operand where either is NaN, as on x86.
  static V Min(V a, V b) { return vbslq_f64(vcltq_f64(a, b), a, b); }
  static V And(V a, V b) { return Doubles(vandq_u64(Bits(a), Bits(b))); }
  // vbicq_u64 computes its first operand AND NOT its second, so the operands are swapped to give
  // ~a & b as on x86.
  static V AndNot(V a, V b) { return Doubles(vbicq_u64(Bits(b), Bits(a))); }
  static V Or(V a, V b) { return Doubles(vorrq_u64(Bits(a), Bits(b))); }
  static V Xor(V a, V b) { return Doubles(veorq_u64(Bits(a), Bits(b))); }
  // vbslq_f64 chooses bit by bit; with all-or-nothing masks that chooses whole lanes, as the x86
  // forms do.
  static V Select(V mask, V a, V b) { return vbslq_f64(Bits(mask), a, b); }
  static V ShiftAdd(V v, int bits, long long addend) {
    // vshlq_s64 shifts left for a positive count, so `bits` (kMantissaBits, 52, in VectorTanh)
    // moves the low integer into the exponent field.
    const int64x2_t shifted = vshlq_s64(vreinterpretq_s64_f64(v), vdupq_n_s64(bits));
    return vreinterpretq_f64_s64(vaddq_s64(shifted, vdupq_n_s64(addend)));
  }
};

} // namespace
} // namespace dsp
