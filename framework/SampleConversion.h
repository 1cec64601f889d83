#pragma once
// The host's float samples to the processor's doubles and back, in loops the compiler packs: a
// fixed number of samples per step (a plain loop of unknown length stays scalar at -O2), and on
// x86-64 processors with AVX2 four samples per instruction instead of two. Widening is exact;
// narrowing rounds each sample as a scalar conversion does (under the caller's rounding mode), so
// every path gives the same samples. Audio thread; no allocation.

namespace iplug {

struct SampleConverters {
  /** out[i] = in[i] for i < n. `in` and `out` do not overlap. */
  void (*widen)(const float* in, double* out, int n);
  /** out[i] = float(in[i]) for i < n. `in` and `out` do not overlap. */
  void (*narrow)(const double* in, float* out, int n);
};

/**
 * The conversions for the audio path's instruction-set level (a forced one included, so a
 * comparison of the paths covers these too). Any thread; looked up once per host block.
 */
SampleConverters ActiveSampleConverters();

} // namespace iplug
