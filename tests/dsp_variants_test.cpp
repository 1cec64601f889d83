// The enhancer path alone (dsp::StereoEnhancer, driven as VELM drives it) on every
// instruction-set variant this processor runs, scalar included, against the plainly written
// model: identical single-precision output over a long varied signal; the mono form giving the
// stereo form's left channel exactly; zero in, zero out; the nonlinearity's tanh against the
// library's; subnormal decays ending at zero under the processing mode. Standard library and the
// dsp layer only, so it also runs on other processor families.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlushDenormals.h"
#include "ScalarAudioPath.h"
#include "SimdLevel.h"
#include "SimdLevels.h"
#include "StereoEnhancer.h"
#include "VariedSignal.h"

namespace {

using dsp::SimdLevel;
using velmtest::RenderCase;
using velmtest::Settings;

constexpr double kSmallestNormal = 2.2250738585072014e-308;

// The enhancer path with VELM's control mapping (Amount / 10.5, percentages, decibels), reset
// state and drive smoother, fed blocks under the processing mode as the framework feeds it.
class HostedStages {
public:
  HostedStages(double sampleRate, const Settings& initial) : mSampleRate(sampleRate) {
    Apply(initial);
    constexpr double kSmoothSeconds = 0.005;
    const double pole = std::exp(-2.0 * std::numbers::pi / (sampleRate * kSmoothSeconds));
    mCarry = {mAmount.load(), pole, 1.0 - pole, kAlternatingOffset};
    mStages.Reset();
  }

  void Apply(const Settings& s) {
    constexpr double kDbToExp = 0.1151292546497;
    mAmount = s.amount / 10.5;
    mArea = s.area / 100.0;
    mMix = s.mix / 100.0;
    mVolume = std::exp(s.volume * kDbToExp);
    mEngaged = static_cast<int32_t>(s.bypass);
  }

  velmtest::ReferenceControls Controls() const {
    return {mAmount.load(), mArea.load(), mMix.load(), mVolume.load(), mEngaged.load()};
  }

  void Process(const std::vector<double>* in, std::vector<double>* out, int start, int n,
               int nChannels = 2) {
    const double* inputs[2] = {in[0].data() + start, in[1].data() + start};
    double* outputs[2] = {out[0].data() + start, out[1].data() + start};
    const dsp::StereoEnhancerControls controls{mAmount, mArea, mMix, mVolume, mEngaged};
    const dsp::ScopedFlushDenormals flush;
    mStages.Calc(mSampleRate);
    mStages.ProcessBlock(controls, mCarry, inputs, outputs, n, nChannels);
  }

private:
  static constexpr double kAlternatingOffset = 1e-15;

  double mSampleRate;
  std::atomic<double> mAmount{0.0}, mArea{0.0}, mMix{0.0}, mVolume{1.0};
  std::atomic<int32_t> mEngaged{1};
  dsp::StereoEnhancer mStages;
  dsp::StereoEnhancerCarry mCarry{};
};

class Variant : public testing::TestWithParam<SimdLevel> {
protected:
  void SetUp() override {
    if (!dsp::IsSimdLevelSupported(GetParam()))
      GTEST_SKIP() << "not on this processor: " << dsp::SimdLevelName(GetParam());
    dsp::ForceSimdLevel(GetParam());
    ASSERT_EQ(dsp::ActiveSimdLevel(), GetParam());
  }
  void TearDown() override { dsp::ClearForcedSimdLevel(); }
};

TEST_P(Variant, SameFloatOutputAsThePlainModel) {
  const RenderCase cases[] = {
      {48000.0, 512, 48000 * 12},
      {44100.0, 1, 44100 * 2},
      {96000.0, 61, 96000 * 2},
      {192000.0, 8192, 192000 * 2},
      {48000.0, 512, 48000 * 8, velmtest::ImpulseDecaySample, velmtest::ImpulseDecaySettings},
  };
  for (const RenderCase& c : cases) {
    std::string first;
    EXPECT_EQ((velmtest::CountFloatMismatches<HostedStages, velmtest::ScalarAudioPath>(c, first)),
              0)
        << velmtest::Describe(c) << "; first: " << first;
  }
}

TEST_P(Variant, MonoIsTheStereoLeftChannelExactly) {
  constexpr double kRate = 44100.0;
  constexpr int kFrames = 44100 * 2;
  constexpr int kBlock = 100;
  std::mt19937 engine(7);
  std::vector<double> in[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  for (int i = 0; i < kFrames; ++i)
    for (int ch = 0; ch < 2; ++ch)
      in[ch][i] = velmtest::VariedSample(i, ch, kRate, engine);
  std::vector<double> stereo[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  std::vector<double> mono[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames, 7.0)};
  HostedStages both(kRate, velmtest::VariedSettings(0, kRate));
  HostedStages left(kRate, velmtest::VariedSettings(0, kRate));
  for (int start = 0; start < kFrames; start += kBlock) {
    both.Apply(velmtest::VariedSettings(start, kRate));
    left.Apply(velmtest::VariedSettings(start, kRate));
    both.Process(in, stereo, start, kBlock);
    left.Process(in, mono, start, kBlock, 1);
  }
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(std::bit_cast<uint64_t>(mono[0][i]), std::bit_cast<uint64_t>(stereo[0][i]))
        << "frame " << i;
    ASSERT_EQ(mono[1][i], 7.0) << "the right output is left alone, frame " << i;
  }
}

// The right channel stops for a while (mono blocks) and comes back: it starts from rest, exactly
// as one that never had a signal, not from the state it stopped in.
TEST_P(Variant, RightChannelComingBackStartsFromRest) {
  constexpr double kRate = 48000.0;
  constexpr int kBlock = 256, kBlocksEach = 20, kFrames = kBlock * kBlocksEach * 3;
  std::mt19937 engine(11);
  std::vector<double> loud[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  for (int i = 0; i < kFrames; ++i)
    for (int ch = 0; ch < 2; ++ch)
      loud[ch][i] = velmtest::VariedSample(i, ch, kRate, engine);
  std::vector<double> quietRight[2] = {loud[0], std::vector<double>(kFrames, 0.0)};
  std::copy(loud[1].begin() + 2 * kBlock * kBlocksEach, loud[1].end(),
            quietRight[1].begin() + 2 * kBlock * kBlocksEach);

  std::vector<double> out[2][2];
  const std::vector<double>* inputs[2] = {loud, quietRight};
  for (int run = 0; run < 2; ++run) {
    HostedStages stages(kRate, velmtest::VariedSettings(0, kRate));
    out[run][0].assign(kFrames, 0.0);
    out[run][1].assign(kFrames, 0.0);
    for (int block = 0; block < kBlocksEach * 3; ++block) {
      const int channels = block / kBlocksEach == 1 ? 1 : 2; // stereo, mono, stereo again
      stages.Process(inputs[run], out[run], block * kBlock, kBlock, channels);
    }
  }
  for (int i = 2 * kBlock * kBlocksEach; i < kFrames; ++i)
    ASSERT_EQ(std::bit_cast<uint64_t>(out[0][1][i]), std::bit_cast<uint64_t>(out[1][1][i]))
        << "frame " << i;
}

TEST_P(Variant, ZeroInGivesZeroFromEveryStage) {
  // The stage alone (Mix 100 %, no offset visible): zero in, exactly zero out of the filter.
  dsp::StereoEnhancer stages;
  stages.Calc(48000.0);
  stages.Reset();
  std::atomic<double> amount{0.9}, area{0.3}, mix{1.0}, volume{1.0};
  std::atomic<int32_t> engaged{1};
  const dsp::StereoEnhancerControls controls{amount, area, mix, volume, engaged};
  dsp::StereoEnhancerCarry carry{0.9, 0.9741597847140443, 0.025840215285955703, 0.0};
  std::vector<double> zeros(1000, 0.0), left(1000, 1.0), right(1000, 1.0);
  const double* in[2] = {zeros.data(), zeros.data()};
  double* out[2] = {left.data(), right.data()};
  stages.ProcessBlock(controls, carry, in, out, 1000);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(std::bit_cast<uint64_t>(left[i]), 0u) << "frame " << i;
    ASSERT_EQ(std::bit_cast<uint64_t>(right[i]), 0u) << "frame " << i;
  }
}

TEST_P(Variant, SmoothedControlsDecayToZeroWhenFlushed) {
  // Amount back to 0 after loud input and Area at 100 %: flushed, p and q reach exactly zero
  // instead of stopping in the subnormal range, where every later frame would cost more.
  for (bool flushed : {true, false}) {
    if (!flushed && dsp::ScopedFlushDenormals::kProcessingMode == 0) continue;
    dsp::StereoEnhancer stages;
    stages.Calc(48000.0);
    stages.Reset();
    std::atomic<double> amount{0.0}, area{1.0}, mix{1.0}, volume{1.0};
    std::atomic<int32_t> engaged{1};
    const dsp::StereoEnhancerControls controls{amount, area, mix, volume, engaged};
    dsp::StereoEnhancerCarry carry{0.9, 0.9741597847140443, 0.025840215285955703, 1e-15};
    std::vector<double> zeros(4096, 0.0), left(4096), right(4096);
    const double* inputs[2] = {zeros.data(), zeros.data()};
    double* outputs[2] = {left.data(), right.data()};
    for (int block = 0; block < 40; ++block) {
      if (flushed) {
        const dsp::ScopedFlushDenormals flush;
        stages.ProcessBlock(controls, carry, inputs, outputs, 4096);
      } else {
        stages.ProcessBlock(controls, carry, inputs, outputs, 4096);
      }
    }
    if (flushed) {
      EXPECT_EQ(stages.SmoothedAmount(), 0.0);
    } else {
      // Without flushing, p stops a few units above the smallest subnormal.
      EXPECT_GT(stages.SmoothedAmount(), 0.0);
      EXPECT_LT(stages.SmoothedAmount(), kSmallestNormal);
    }
    EXPECT_EQ(stages.SmoothedAreaInv(), 0.0);
  }
}

// Units in the last place between two doubles of the same sign.
int64_t UlpDistance(double a, double b) {
  const int64_t ia = std::bit_cast<int64_t>(a);
  const int64_t ib = std::bit_cast<int64_t>(b);
  return ia > ib ? ia - ib : ib - ia;
}

// Every magnitude the nonlinearity meets, both signs, in registers mixing small and large.
std::vector<double> TanhArguments() {
  std::vector<double> args = {0.01, 0.5, -3.0, -0.02, 1e-5, 19.0, -0.3, 0.0625};
  for (double u = 1e-300; u < 1e3; u *= 1.003) {
    args.push_back(u);
    args.push_back(-u);
  }
  for (double u = 0.3; u < 0.4; u += 1e-6) // around the first step of the exp's reduction
    args.push_back(u);
  for (double special : {0.0, -0.0, 20.0, 1e300, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
    args.push_back(special);
  args.resize(args.size() / 8 * 8);
  return args;
}

TEST_P(Variant, TanhWithinAFewUlpOfTheLibrary) {
  const std::vector<double> u = TanhArguments();
  std::vector<double> out(u.size());
  dsp::TanhArray(GetParam(), u.data(), out.data(), static_cast<int>(u.size()));
  int64_t worstUlps = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    const double expected = std::tanh(u[i]);
    ASSERT_EQ(std::signbit(out[i]), std::signbit(expected)) << "tanh(" << u[i] << ")";
    worstUlps = std::max(worstUlps, UlpDistance(out[i], expected));
  }
  EXPECT_LE(worstUlps, 4) << "units in the last place from std::tanh";

  std::vector<double> nan = {NAN, 1.0, -NAN, 0.5, 2.0, NAN, -1.0, 0.0};
  std::vector<double> nanOut(nan.size());
  dsp::TanhArray(GetParam(), nan.data(), nanOut.data(), static_cast<int>(nan.size()));
  EXPECT_TRUE(std::isnan(nanOut[0]));
  EXPECT_TRUE(std::isnan(nanOut[2]));
  EXPECT_TRUE(std::isnan(nanOut[5]));
  EXPECT_EQ(nanOut[1], std::tanh(1.0));
}

INSTANTIATE_TEST_SUITE_P(Variants, Variant, testing::ValuesIn(velmtest::kAllSimdLevels),
                         velmtest::SimdLevelTestName);

} // namespace
