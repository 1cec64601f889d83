/*
 * Hands out one pair of float/double conversion loops per call. On x86-64, when the active SIMD
 * level is AVX2 or AVX-512, the pair is the copies built for AVX2; otherwise it is the plain pair.
 * All four wrap the same Convert template, so only the instructions chosen differ.
 */
#include "SampleConversion.h"

#include "SimdLevel.h"

namespace iplug {

namespace {

// Samples per step: one AVX2 register of doubles twice over, or four SSE2 registers.
constexpr int kStep = 8;

template <typename From, typename To>
[[gnu::always_inline]] inline void Convert(const From* __restrict in, To* __restrict out, int n) {
  int i = 0;
  // Whole steps of eight come first, then the remainder: n = 19 gives two steps of 16 samples and
  // three tail samples.
  for (; i + kStep <= n; i += kStep)
    for (int k = 0; k < kStep; ++k)
      out[i + k] = static_cast<To>(in[i + k]);
  for (; i < n; ++i)
    out[i] = static_cast<To>(in[i]);
}

void Widen(const float* in, double* out, int n) {
  Convert(in, out, n);
}
void Narrow(const double* in, float* out, int n) {
  Convert(in, out, n);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void WidenAvx2(const float* in, double* out, int n) {
  Convert(in, out, n);
}
[[gnu::target("avx2")]] void NarrowAvx2(const double* in, float* out, int n) {
  Convert(in, out, n);
}
#endif

} // namespace

SampleConverters ActiveSampleConverters() {
#if defined(__x86_64__)
  const dsp::SimdLevel level = dsp::ActiveSimdLevel();
  if (level == dsp::SimdLevel::Avx2 || level == dsp::SimdLevel::Avx512)
    return {WidenAvx2, NarrowAvx2};
#endif
  return {Widen, Narrow};
}

} // namespace iplug
