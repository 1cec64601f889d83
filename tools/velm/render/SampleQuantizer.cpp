#include "SampleQuantizer.h"

#include <cmath>

namespace velmtool {

namespace {

// Any fixed non-zero seed: the noise only needs to be the same on every run.
constexpr uint64_t kNoiseSeed = 0x9E3779B97F4A7C15ULL;
// 53 random bits to a double in [0, 1).
constexpr double kUnitFrom53Bits = 1.0 / 9007199254740992.0;

} // namespace

SampleQuantizer::SampleQuantizer(int bits, bool dither)
    : mScale(std::ldexp(1.0, bits - 1)), mShift(32 - bits), mDither(dither), mState(kNoiseSeed) {}

// xorshift64*: fast, and good enough for noise one step high.
double SampleQuantizer::NextTriangular() {
  const auto uniform = [this] {
    mState ^= mState >> 12;
    mState ^= mState << 25;
    mState ^= mState >> 27;
    return static_cast<double>((mState * 0x2545F4914F6CDD1DULL) >> 11) * kUnitFrom53Bits;
  };
  const double a = uniform();
  return a - uniform();
}

void SampleQuantizer::Quantize(const float* in, int32_t* out, long long n) {
  const double maxStep = mScale - 1.0;
  const double minStep = -mScale;
  for (long long i = 0; i < n; ++i) {
    const double x = in[i];
    if (x > 1.0 || x < -1.0) ++mNClipped;
    double step = std::floor(x * mScale + (mDither ? NextTriangular() : 0.0) + 0.5);
    if (!(step <= maxStep)) step = std::isnan(x) ? 0.0 : maxStep;
    if (step < minStep) step = minStep;
    out[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(step)) << mShift);
  }
}

} // namespace velmtool
