// The harmonics measurement against a memoryless polynomial whose harmonics are known exactly:
// y = x + a2 x^2 + a3 x^3 gives, for x = A sin, a 2nd harmonic of a2 A^2 / 2 and a 3rd of
// a3 A^3 / 4 (the fundamental also gains 3 a3 A^3 / 4).

#include <gtest/gtest.h>

#include <cmath>

#include "HarmonicLevels.h"

namespace {

TEST(HarmonicLevels, PolynomialHarmonicsAreFoundExactly) {
  constexpr double kA2 = 0.02, kA3 = 0.005, kAmplitude = 0.5;
  const iplug::MonoRenderer polynomial = [](const double* in, double* out, int n) {
    for (int i = 0; i < n; ++i)
      out[i] = in[i] + kA2 * in[i] * in[i] + kA3 * in[i] * in[i] * in[i];
  };
  for (double freq : {1000.0, 997.0, 5000.0}) {
    SCOPED_TRACE(freq);
    const velmtool::HarmonicLevels levels =
        velmtool::MeasureHarmonics(polynomial, 48000.0, freq, kAmplitude);
    EXPECT_NEAR(levels.fundamental, kAmplitude + 0.75 * kA3 * std::pow(kAmplitude, 3), 1e-9);
    ASSERT_EQ(levels.harmonics.size(), 4u);
    EXPECT_NEAR(levels.harmonics[0], kA2 * kAmplitude * kAmplitude / 2, 1e-9);
    EXPECT_NEAR(levels.harmonics[1], kA3 * std::pow(kAmplitude, 3) / 4, 1e-9);
    // 5 kHz: the 5th harmonic (25 kHz) lies beyond half the rate.
    if (freq == 5000.0)
      EXPECT_LT(levels.harmonics[3], 0.0);
    else
      EXPECT_NEAR(levels.harmonics[3], 0.0, 1e-9);
    EXPECT_NEAR(levels.harmonics[2], 0.0, 1e-9);
  }
}

} // namespace
