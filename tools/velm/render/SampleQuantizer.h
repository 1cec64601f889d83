#pragma once
// Float samples to 16- or 24-bit integers: TPDF dither of one least significant bit peak (two
// uniform draws summed) unless turned off, rounding to the nearest step, and a clamp to the
// integer range that counts the samples above full scale. The noise sequence is fixed, so the
// same input always gives the same integers.

#include <cstdint>

namespace velmtool {

class SampleQuantizer {
public:
  /** `bits` is 16 or 24. */
  SampleQuantizer(int bits, bool dither);

  /**
   * Converts n interleaved samples (full scale +-1.0) to integers left-justified in 32 bits, as
   * libsndfile's int interface takes them. Never allocates.
   */
  void Quantize(const float* in, int32_t* out, long long n);

  /** Samples beyond full scale so far (clipped to the largest integer). */
  long long NClipped() const { return mNClipped; }

private:
  double NextTriangular(); // in steps, -1..1

  double mScale; // steps per unit of full scale: 2^(bits - 1)
  int mShift;    // from the integer to its left-justified 32-bit form
  bool mDither;
  uint64_t mState; // noise generator
  long long mNClipped = 0;
};

} // namespace velmtool
