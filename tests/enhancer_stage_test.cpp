// The enhancer stage on its own: reference impulse responses, settled gains, control
// smoothing, the design rate and the behaviour at silence and DC.

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Digits.h"
#include "EnhancerStage.h"
#include "ReferenceFigures.h"
#include "ReferenceModel.h"
#include "Tanh.h"
#include "ToneResponse.h"

namespace {

using dsp::EnhancerStage;
namespace ref = velmtest::ref;

// Reset first, then Calc at the given rate. The stage is returned by value, so each caller has its
// own.
EnhancerStage FreshStage(double sampleRate = ref::kSampleRate) {
  EnhancerStage stage;
  stage.Reset();
  stage.Calc(sampleRate);
  return stage;
}

// The stage is captured by reference and must outlive the renderer. Amount and area stay fixed for
// the whole measurement.
iplug::MonoRenderer StageRenderer(EnhancerStage& stage, double amount, double area) {
  return [&stage, amount, area](const double* in, double* out, int n) {
    for (int i = 0; i < n; ++i)
      out[i] = stage.Process(in[i], amount, area);
  };
}

// The silent samples first let the smoothed controls move from their reset values before the
// impulse arrives. Then the first four outputs are compared digit by digit.
TEST(EnhancerStage, ImpulseResponsesMatchReference) {
  for (const ref::StageImpulseCase& c : ref::kStageImpulses) {
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << " area " << c.area << " after "
                                    << c.zerosBefore << " zeros");
    EnhancerStage stage = FreshStage();
    for (int i = 0; i < c.zerosBefore; ++i)
      stage.Process(0.0, c.amount, c.area);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(velmtest::MatchesToDigits(stage.Process(i == 0 ? 1.0 : 0.0, c.amount, c.area),
                                            c.output[i], ref::kImpulseDigits))
          << "sample " << i;
  }
}

// A fresh stage for each frequency, so no filter or smoothing state carries from one tone to the
// next.
TEST(EnhancerStage, SettledGainsMatchTable) {
  for (const ref::StageGainRow& row : ref::kStageGains)
    for (size_t f = 0; f < ref::kStageGainFreqsHz.size(); ++f) {
      EnhancerStage stage = FreshStage();
      const double gainDb = iplug::GainToDb(iplug::MeasureToneGain(
          StageRenderer(stage, row.amount, row.area), ref::kSampleRate, ref::kStageGainFreqsHz[f]));
      EXPECT_NEAR(gainDb, row.gainDb[f], ref::kGainToleranceDb)
          << "amount " << row.amount << " area " << row.area << " at " << ref::kStageGainFreqsHz[f]
          << " Hz";
    }
}

// Compared as a linear gain, not in dB.
TEST(EnhancerStage, NyquistGainsMatchReference) {
  const double nyquistHz = ref::kSampleRate / 2;
  for (const ref::StageNyquistCase& c : ref::kStageNyquistGains) {
    EnhancerStage stage = FreshStage();
    EXPECT_NEAR(
        iplug::MeasureToneGain(StageRenderer(stage, c.amount, c.area), ref::kSampleRate, nyquistHz),
        c.gain, ref::kNyquistGainTolerance)
        << "amount " << c.amount << " area " << c.area;
  }
}

// The settled targets are kStageSettleFactor times the amount and times one minus the area. The
// check demands the first sample within 1% to be exactly the reference count, and no earlier one.
TEST(EnhancerStage, ControlsReachOnePercentAfter656SamplesAndSettleBelowTarget) {
  constexpr double kAmount = 0.8;
  constexpr double kArea = 0.25;
  EnhancerStage stage = FreshStage();
  const double settledP = ref::kStageSettleFactor * kAmount;
  const double settledQ = ref::kStageSettleFactor * (1.0 - kArea);
  for (int n = 1; n <= ref::kStageWithinOnePercentSamples; ++n) {
    stage.Process(0.0, kAmount, kArea);
    const bool within = std::fabs(stage.SmoothedAmount() - settledP) <= 0.01 * settledP;
    EXPECT_EQ(within, n == ref::kStageWithinOnePercentSamples) << "after " << n << " samples";
  }
  for (int n = 0; n < 20000; ++n)
    stage.Process(0.0, kAmount, kArea);
  // Rounding at the fixed point of the recursion, amplified by 1 / (1 - 0.993): 1.6e-14.
  constexpr double kFixedPointRounding = 5e-14;
  EXPECT_NEAR(stage.SmoothedAmount(), settledP, kFixedPointRounding);
  EXPECT_NEAR(stage.SmoothedAreaInv(), settledQ, kFixedPointRounding);
}

TEST(EnhancerStage, MatchesThePlainModelWhileControlsMove) {
  // Loud and quiet passages, controls jumping every 700 samples: the stage stays within
  // rounding of the plainly written model, transients included.
  const double controls[][2] = {{0.0, 0.5}, {ref::kMaxDrive, 1.0}, {0.3, 0.0},
                                {0.9, 0.7}, {0.05, 0.2},           {ref::kMaxDrive, 0.0}};
  for (double sampleRate : {48000.0, 44100.0, 192000.0}) {
    EnhancerStage stage = FreshStage(sampleRate);
    velmtest::ReferenceStage model(sampleRate);
    std::mt19937 engine(7);
    double worst = 0.0;
    for (int i = 0; i < 12000; ++i) {
      // The level steps by ten each 1500 samples, and the cycle repeats every 7500.
      const double level = std::pow(10.0, -4.0 + (i / 1500) % 5); // 1e-4 .. 1
      const double noise = static_cast<double>(engine()) / engine.max() - 0.5;
      const double x = level * (std::sin(0.07 * i) + noise);
      // Six control pairs, each held for 700 samples, so control jumps fall at shifting points
      // within the level steps.
      const double* c = controls[(i / 700) % std::size(controls)];
      const double expected = model.Process(x, c[0], c[1]);
      const double actual = stage.Process(x, c[0], c[1]);
      // Dividing by |expected| plus the input level keeps outputs near zero from blowing up the
      // relative error.
      worst = std::max(worst, std::fabs(actual - expected) / (std::fabs(expected) + level));
    }
    EXPECT_LT(worst, ref::kModelTolerance) << "at " << sampleRate << " Hz";
  }
}

TEST(EnhancerStage, TanhAgreesWithTheLibrary) {
  // Over every magnitude the nonlinearity can meet, both signs, both sides of the switch
  // from the series to the exponential form.
  for (double u = 1e-300; u < 1e3; u *= 1.01)
    for (double x : {u, -u}) {
      const double expected = std::tanh(x);
      // A few units in the last place; the exponential form adds rounding of 1 - 2 / (e + 1).
      const double tolerance =
          4.5e-16 * std::fabs(expected) + (u < dsp::tanh_detail::kSeriesLimit ? 0.0 : 3.5e-16);
      // Roughly 70,000 magnitudes, in steps of 1%. ASSERT stops at the first miss.
      ASSERT_NEAR(dsp::Tanh(x), expected, tolerance) << "tanh(" << x << ")";
    }
  // Zero, both infinities and NaN are checked for exact results.
  EXPECT_EQ(dsp::Tanh(0.0), 0.0);
  EXPECT_EQ(dsp::Tanh(INFINITY), 1.0);
  EXPECT_EQ(dsp::Tanh(-INFINITY), -1.0);
  EXPECT_TRUE(std::isnan(dsp::Tanh(NAN)));
}

TEST(EnhancerStage, DesignRateIsTruncatedAndClamped) {
  for (const ref::DesignRateCase& c : ref::kDesignRates) {
    EnhancerStage stage;
    stage.Calc(c.sampleRate);
    EXPECT_EQ(stage.DesignRate(), c.designRate) << "sample rate " << c.sampleRate;
  }
}

// Exact equality from the first sample on shows that every coefficient of the 384 kHz stage equals
// the 192 kHz one.
TEST(EnhancerStage, RateAbove192kHzBehavesExactlyAs192kHz) {
  EnhancerStage clamped = FreshStage(384000.0);
  EnhancerStage top = FreshStage(192000.0);
  for (int i = 0; i < 2000; ++i) {
    const double x = std::sin(0.01 * i) + (i == 0 ? 1.0 : 0.0);
    ASSERT_EQ(clamped.Process(x, 0.6, 0.3), top.Process(x, 0.6, 0.3)) << "sample " << i;
  }
}

// Calc is moved to 96 kHz and back before every sample. The output stays bit-identical to a stage
// never recalculated, so Calc leaves the filter and smoothing state alone.
TEST(EnhancerStage, CalcBetweenSamplesLeavesStateAlone) {
  EnhancerStage once = FreshStage();
  EnhancerStage repeated = FreshStage();
  for (int i = 0; i < 500; ++i) {
    const double x = std::cos(0.05 * i);
    repeated.Calc(96000.0);
    repeated.Calc(ref::kSampleRate);
    ASSERT_EQ(repeated.Process(x, 0.5, 0.5), once.Process(x, 0.5, 0.5)) << "sample " << i;
  }
}

// Exactly 0.0, not merely tiny, for all nine control pairs over 1000 samples.
TEST(EnhancerStage, ZeroInputGivesExactlyZero) {
  for (double amount : {0.0, 0.5, ref::kMaxDrive})
    for (double area : {0.0, 0.5, 1.0}) {
      EnhancerStage stage = FreshStage();
      for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(stage.Process(0.0, amount, area), 0.0)
            << "amount " << amount << " area " << area << " sample " << i;
    }
}

// With a constant input of 1, the output shrinks by e between the probe and one time constant
// later, and is under 1e-15 by the end: DC is blocked.
TEST(EnhancerStage, ConstantInputDecaysWithThe18HzPole) {
  EnhancerStage stage = FreshStage();
  constexpr int kProbe = 2000; // well after the fast second pole has died away
  const int later = kProbe + static_cast<int>(ref::kDcDecayTimeConstantSamples);
  std::vector<double> out(20000);
  for (double& y : out)
    y = stage.Process(1.0, 0.0, 0.5);
  EXPECT_NEAR(out[later] / out[kProbe], std::exp(-1.0), 0.01);
  EXPECT_LT(std::fabs(out.back()), 1e-15);
}

// After heavy use and Reset, the stage must match a fresh one at 96 kHz, so Reset keeps the rate
// that Calc set. i == 0 converts to an impulse of 1.0.
TEST(EnhancerStage, ResetClearsStateButKeepsRate) {
  EnhancerStage used = FreshStage(96000.0);
  for (int i = 0; i < 300; ++i)
    used.Process(std::sin(0.1 * i), ref::kMaxDrive, 0.2);
  used.Reset();
  EnhancerStage fresh = FreshStage(96000.0);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(used.Process(i == 0, 0.4, 0.6), fresh.Process(i == 0, 0.4, 0.6)) << "sample " << i;
}

// A single NaN keeps every later output non-finite, even with zero input. Only Reset brings back
// 0.0.
TEST(EnhancerStage, NonFiniteInputPoisonsUntilReset) {
  EnhancerStage stage = FreshStage();
  stage.Process(NAN, 0.5, 0.5);
  for (int i = 0; i < 10; ++i)
    EXPECT_FALSE(std::isfinite(stage.Process(0.0, 0.5, 0.5)));
  stage.Reset();
  EXPECT_EQ(stage.Process(0.0, 0.5, 0.5), 0.0);
}

TEST(EnhancerStage, LoudInputIsNotLimited) {
  // Full scale at the Nyquist frequency with the shelf at its highest: 23.3 times larger.
  EnhancerStage stage = FreshStage();
  double peak = 0.0;
  for (int i = 0; i < 30000; ++i) {
    // Alternating plus and minus 1 is a full-scale tone at the Nyquist frequency. Only samples
    // after 25000 count, once the stage has settled.
    const double y = stage.Process(i % 2 ? -1.0 : 1.0, ref::kMaxDrive, 1.0);
    if (i > 25000) peak = std::max(peak, std::fabs(y));
  }
  EXPECT_NEAR(peak, 23.3, 0.05);
}

} // namespace
