#pragma once
// Sse2Ops's members for one double at a time: the portable path, for processors without a
// vector unit the audio path is written for. The same operations as the vector forms, so the
// same results bit for bit. Internal linkage.

#include <bit>
#include <cstdint>

namespace dsp {
namespace {

struct ScalarOps {
  using V = double;
  static constexpr int kLanes = 1;

  static uint64_t Bits(V v) { return std::bit_cast<uint64_t>(v); }
  static V Doubles(uint64_t v) { return std::bit_cast<double>(v); }

  static V Load(const double* p) { return *p; }
  static void Store(double* p, V v) { *p = v; }
  static V Splat(double x) { return x; }
  static V Add(V a, V b) { return a + b; }
  static V Sub(V a, V b) { return a - b; }
  static V Mul(V a, V b) { return a * b; }
  static V Div(V a, V b) { return a / b; }
  // The second operand where either is NaN, as on x86.
  static V Min(V a, V b) { return a < b ? a : b; }
  static V And(V a, V b) { return Doubles(Bits(a) & Bits(b)); }
  static V AndNot(V a, V b) { return Doubles(~Bits(a) & Bits(b)); }
  static V Or(V a, V b) { return Doubles(Bits(a) | Bits(b)); }
  static V Xor(V a, V b) { return Doubles(Bits(a) ^ Bits(b)); }
  static V Select(V mask, V a, V b) {
    return Doubles((Bits(mask) & Bits(a)) | (~Bits(mask) & Bits(b)));
  }
  static V ShiftAdd(V v, int bits, long long addend) {
    return Doubles((Bits(v) << bits) + static_cast<uint64_t>(addend));
  }
};

} // namespace
} // namespace dsp
