// The audio path's fast form (both channels in vector registers, shared and reused coefficients,
// a vector tanh, subnormals flushed) against the plainly written model: identical
// single-precision output over a long varied signal, on each instruction-set variant; the exact
// cases; the vector tanh against the scalar one; the floating-point mode around processing.

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <xmmintrin.h>

#include <gtest/gtest.h>

#include "FlushDenormals.h"
#include "ReferenceModel.h"
#include "ScalarAudioPath.h"
#include "SimdLevel.h"
#include "StereoEnhancer.h"
#include "Tanh.h"
#include "VELM.h"
#include "VectorTanh.h"
#include "VectorTanhAvx2.h"

namespace {

using dsp::SimdLevel;

constexpr unsigned kFlushBits = 0x8040u; // flush-to-zero and denormals-are-zero
constexpr double kSmallestNormal = 2.2250738585072014e-308;

// ----------------------------------------------------------------- Driving VELM as a host does

struct Settings {
  double amount, area, mix, volume, bypass;
};

// A VELM instance fed through the framework's processing entry, as every format feeds it.
class HostedPlug {
public:
  HostedPlug(double sampleRate, const Settings& initial) {
    mPlug.SetSampleRate(sampleRate);
    Apply(initial);
    mPlug.OnReset();
  }

  void Apply(const Settings& s) {
    const double values[] = {s.amount, s.area, s.mix, s.volume, s.bypass};
    for (int i = 0; i < kNumParams; ++i) {
      mPlug.GetParam(i)->Set(values[i]);
      mPlug.OnParamChange(i);
    }
  }

  velmtest::ReferenceControls Controls() const {
    return {mPlug.GetAmountTarget(), mPlug.GetAreaControl(), mPlug.GetMixControl(),
            mPlug.GetVolumeGain(), mPlug.GetEngaged()};
  }

  /** Processes frames [start, start + n) of the inputs into the outputs. */
  void Process(const std::vector<double>* in, std::vector<double>* out, int start, int n) {
    for (int ch = 0; ch < 2; ++ch)
      std::copy_n(in[ch].data() + start, n, mPlug.ChannelBuffer(true, ch));
    mPlug.ProcessBuffers(n);
    for (int ch = 0; ch < 2; ++ch)
      std::copy_n(mPlug.ChannelBuffer(false, ch), n, out[ch].data() + start);
  }

  VELM& Plug() { return mPlug; }

private:
  VELM mPlug{iplug::InstanceInfo{}};
};

// --------------------------------------------------------------------- The varied signal

// Passages of about a quarter second each, cycled: loud, quiet, silence, an impulse and its
// decay, double-subnormal input, very loud (the tanh's exponential side), a slow tone.
double VariedSample(int i, int channel, double sampleRate, std::mt19937& engine) {
  const int passageFrames = static_cast<int>(sampleRate / 4);
  const int passage = (i / passageFrames) % 7;
  const int at = i % passageFrames;
  const double noise = static_cast<double>(engine()) / engine.max() - 0.5;
  const double phase = (channel == 0 ? 0.031 : 0.27) * i;
  switch (passage) {
  case 0:
    return 0.9 * std::sin(phase) + 0.3 * noise;
  case 1:
    return 1e-4 * (std::sin(phase) + noise);
  case 2:
    return 0.0;
  case 3:
    return at == 0 ? (channel == 0 ? 1.0 : -0.7) : 0.0;
  case 4:
    return (at % 2 == 0 ? 1e-310 : -3e-312) * (channel + 1);
  case 5:
    return 3.0 * std::sin(0.5 * phase) + 2.0 * noise;
  default:
    return 0.2 * std::sin(0.002 * i + channel);
  }
}

// Settings for the block starting at frame `i`: the drive and the second control glide all the
// time; Mix, Volume and Bypass step through their ranges. Three seconds in every seven hold
// Amount 0 and Area 100 % so that p and q decay all the way.
Settings VariedSettings(int i, double sampleRate) {
  const double t = i / sampleRate; // seconds
  const int second = static_cast<int>(t);
  if (second % 7 >= 4) return {0.0, 100.0, 100.0, 0.0, 1.0};
  const double mixes[] = {100.0, 50.0, 0.0, 100.0, 80.0, 100.0};
  const double volumes[] = {0.0, 18.0, -18.0, 6.0, 0.0, -3.0};
  const int step = static_cast<int>(t * 3.0) % 6;
  const double bypass = static_cast<int>(t * 5.0) % 11 == 4 ? 0.0 : 1.0;
  return {5.0 + 5.0 * std::sin(2.1 * t), 50.0 + 50.0 * std::sin(1.3 * t + 1.0), mixes[step],
          volumes[step], bypass};
}

// A loud first half second, then one full-scale frame and silence: the filter state decays
// through the subnormal range about 6.3 s later.
double ImpulseDecaySample(int i, int channel, double sampleRate, std::mt19937& engine) {
  const int loudFrames = static_cast<int>(sampleRate / 2);
  if (i < loudFrames) return VariedSample(i, channel, sampleRate, engine);
  return i == loudFrames ? 1.0 : 0.0;
}

Settings ImpulseDecaySettings(int i, double sampleRate) {
  return i < sampleRate ? Settings{10.0, 0.0, 100.0, 0.0, 1.0}
                        : Settings{0.0, 100.0, 100.0, 0.0, 1.0};
}

struct RenderCase {
  double sampleRate;
  int blockFrames;
  int nFrames;
  double (*sample)(int i, int channel, double sampleRate, std::mt19937& engine) = VariedSample;
  Settings (*settings)(int i, double sampleRate) = VariedSettings;
};

std::string Describe(const RenderCase& c) {
  return std::to_string(static_cast<int>(c.sampleRate)) + " Hz, blocks of " +
         std::to_string(c.blockFrames);
}

// Renders the varied signal through the hosted plug-in and through a plain model, and counts the
// samples whose single-precision outputs differ; reports the first one.
template <class Model>
int CountFloatMismatches(const RenderCase& c, std::string& first) {
  std::mt19937 engine(2024);
  std::vector<double> in[2] = {std::vector<double>(c.nFrames), std::vector<double>(c.nFrames)};
  for (int i = 0; i < c.nFrames; ++i)
    for (int ch = 0; ch < 2; ++ch)
      in[ch][i] = c.sample(i, ch, c.sampleRate, engine);
  std::vector<double> out[2] = {std::vector<double>(c.nFrames), std::vector<double>(c.nFrames)};

  HostedPlug hosted(c.sampleRate, c.settings(0, c.sampleRate));
  Model model(c.sampleRate, hosted.Plug().GetAmountTarget());
  int mismatches = 0;
  for (int start = 0; start < c.nFrames; start += c.blockFrames) {
    const int n = std::min(c.blockFrames, c.nFrames - start);
    hosted.Apply(c.settings(start, c.sampleRate));
    hosted.Process(in, out, start, n);
    const velmtest::ReferenceControls k = hosted.Controls();
    for (int i = start; i < start + n; ++i) {
      double expected[2];
      model.Process(k.amountTarget, k.areaControl, k.mixControl, k.volumeGain, k.engaged, in[0][i],
                    in[1][i], expected[0], expected[1]);
      for (int ch = 0; ch < 2; ++ch) {
        const float got = static_cast<float>(out[ch][i]);
        const float want = static_cast<float>(expected[ch]);
        if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want)) continue;
        if (mismatches++ == 0)
          first = "frame " + std::to_string(i) + " channel " + std::to_string(ch) + ": " +
                  std::to_string(got) + " instead of " + std::to_string(want);
      }
    }
  }
  return mismatches;
}

// ------------------------------------------------------------ Each instruction-set variant

class FastPath : public testing::TestWithParam<SimdLevel> {
protected:
  void SetUp() override {
    if (GetParam() == SimdLevel::Avx2 && dsp::SupportedSimdLevel() != SimdLevel::Avx2)
      GTEST_SKIP() << "this processor has no AVX2";
    dsp::ForceSimdLevel(GetParam());
    ASSERT_EQ(dsp::ActiveSimdLevel(), GetParam());
  }
  void TearDown() override { dsp::ClearForcedSimdLevel(); }
};

TEST_P(FastPath, SameFloatOutputAsThePlainModel) {
  // Gliding controls, loud, quiet, silence, decays and subnormal input, at several rates and
  // block sizes, one long run among them (p and q decay all the way to zero in it).
  const RenderCase cases[] = {
      {48000.0, 512, 48000 * 15},   {44100.0, 1, 44100 * 3},   {96000.0, 64, 96000 * 3},
      {192000.0, 4096, 192000 * 2}, {22050.0, 333, 22050 * 8}, {48000.0, 8192, 48000 * 3},
  };
  for (const RenderCase& c : cases) {
    std::string first;
    EXPECT_EQ(CountFloatMismatches<velmtest::ScalarAudioPath>(c, first), 0)
        << Describe(c) << "; first: " << first;
  }
}

TEST_P(FastPath, SameFloatOutputThroughDecaysToZero) {
  // Flushed here, plain in the model: the drive and the second control decay to zero after loud
  // input, and the filter state after an impulse decays through the subnormal range.
  const RenderCase cases[] = {
      {48000.0, 512, 48000 * 8, ImpulseDecaySample, ImpulseDecaySettings},
      {44100.0, 100, 44100 * 8, ImpulseDecaySample, ImpulseDecaySettings},
  };
  for (const RenderCase& c : cases) {
    std::string first;
    EXPECT_EQ(CountFloatMismatches<velmtest::ScalarAudioPath>(c, first), 0)
        << Describe(c) << "; first: " << first;
  }
}

TEST_P(FastPath, ExactCases) {
  struct Case {
    const char* name;
    Settings settings;
    bool silentInput;
  };
  const Case cases[] = {
      {"silence, Mix 100 %", {10.0, 100.0, 100.0, 7.0, 1.0}, true},
      {"silence, Mix 0 %, 0 dB", {10.0, 100.0, 0.0, 0.0, 1.0}, true},
      {"signal, Bypass 0", {10.0, 30.0, 60.0, 12.0, 0.0}, false},
  };
  constexpr int kFrames = 3001;
  std::mt19937 engine(5);
  std::vector<double> in[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  std::vector<double> out[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  for (const Case& c : cases) {
    for (int i = 0; i < kFrames; ++i)
      for (int ch = 0; ch < 2; ++ch)
        in[ch][i] = c.silentInput ? 0.0 : VariedSample(i, ch, 48000.0, engine);
    HostedPlug hosted(48000.0, c.settings);
    for (int start = 0; start < kFrames; start += 100)
      hosted.Process(in, out, start, std::min(100, kFrames - start));
    for (int i = 0; i < kFrames; ++i)
      for (int ch = 0; ch < 2; ++ch) {
        const double alternating = i % 2 == 0 ? 1e-15 : -1e-15;
        const double expected = !c.silentInput ? in[ch][i] : c.settings.mix > 0 ? alternating : 0.0;
        ASSERT_EQ(std::bit_cast<uint64_t>(out[ch][i]), std::bit_cast<uint64_t>(expected))
            << c.name << ", frame " << i << " channel " << ch;
      }
  }
}

TEST_P(FastPath, ZeroInGivesZeroFromEveryStage) {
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

INSTANTIATE_TEST_SUITE_P(Variants, FastPath, testing::Values(SimdLevel::Sse2, SimdLevel::Avx2),
                         [](const testing::TestParamInfo<SimdLevel>& info) {
                           return info.param == SimdLevel::Avx2 ? "Avx2" : "Sse2";
                         });

// ------------------------------------------------------------------------- Vector tanh

// Units in the last place between two doubles of the same sign.
int64_t UlpDistance(double a, double b) {
  const int64_t ia = std::bit_cast<int64_t>(a);
  const int64_t ib = std::bit_cast<int64_t>(b);
  return ia > ib ? ia - ib : ib - ia;
}

// Every magnitude the nonlinearity meets, both signs, both sides of the series limit.
std::vector<double> TanhArguments() {
  // First, registers whose lanes fall on both sides of the series limit.
  std::vector<double> args = {0.01, 0.5, -3.0, -0.02};
  for (double u = 1e-300; u < 1e3; u *= 1.003) {
    args.push_back(u);
    args.push_back(-u);
  }
  for (double u = 0.06; u < 0.07; u += 1e-6)
    args.push_back(u);
  for (double special : {0.0, -0.0, dsp::tanh_detail::kSeriesLimit, 20.0, 1e300,
                         static_cast<double>(INFINITY), -static_cast<double>(INFINITY)})
    args.push_back(special);
  return args;
}

using TanhLanes = void (*)(const std::vector<double>&, std::vector<double>&);

void TanhPairLanes(const std::vector<double>& u, std::vector<double>& out) {
  out.resize(u.size());
  for (size_t i = 0; i + 2 <= u.size(); i += 2)
    _mm_storeu_pd(out.data() + i, dsp::TanhPair(_mm_loadu_pd(u.data() + i)));
}

void TanhQuadLanes(const std::vector<double>& u, std::vector<double>& out) {
  out.resize(u.size());
  for (size_t i = 0; i + 4 <= u.size(); i += 4)
    dsp::TanhQuadAvx2(u.data() + i, out.data() + i);
}

void ExpectTanhMatchesScalar(TanhLanes lanes) {
  std::vector<double> u = TanhArguments();
  u.resize(u.size() / 4 * 4);
  std::vector<double> out;
  lanes(u, out);
  int64_t worstUlps = 0;
  double worstAbsolute = 0.0;
  for (size_t i = 0; i < u.size(); ++i) {
    const double expected = dsp::Tanh(u[i]);
    if (std::fabs(u[i]) < dsp::tanh_detail::kSeriesLimit) {
      // The same series, the same operations: the same bits.
      ASSERT_EQ(std::bit_cast<uint64_t>(out[i]), std::bit_cast<uint64_t>(expected))
          << "tanh(" << u[i] << ")";
    } else {
      worstAbsolute = std::max(worstAbsolute, std::fabs(out[i] - expected));
      if (std::fabs(expected) >= 0.5)
        worstUlps = std::max(worstUlps, UlpDistance(out[i], expected));
    }
  }
  // Where 1 - 2 / (e + 1) is formed, both tanh functions round at the scale of that quotient:
  // within two of its units in the last place, and two of the result's where that is >= 0.5.
  EXPECT_LE(worstAbsolute, 2.3e-16) << "from dsp::Tanh";
  EXPECT_LE(worstUlps, 2) << "units in the last place from dsp::Tanh, for |tanh| >= 0.5";
  std::vector<double> nan = {NAN, 1.0, -NAN, 0.5};
  lanes(nan, out);
  EXPECT_TRUE(std::isnan(out[0]));
  EXPECT_TRUE(std::isnan(out[2]));
}

TEST(VectorTanh, PairMatchesTheScalarTanh) {
  ExpectTanhMatchesScalar(TanhPairLanes);
}

TEST(VectorTanh, QuadMatchesTheScalarTanh) {
  if (dsp::SupportedSimdLevel() != SimdLevel::Avx2) GTEST_SKIP() << "this processor has no AVX2";
  ExpectTanhMatchesScalar(TanhQuadLanes);
}

// ------------------------------------------------------------------ Floating-point mode

// Records the mode it runs under.
class ModeRecordingPlug : public iplug::IPlugProcessor {
public:
  ModeRecordingPlug() : IPlugProcessor(VELM::GetConfig()) {}
  void ProcessBlock(double**, double**, int) override { modeInside = _mm_getcsr(); }
  unsigned modeInside = 0;
};

TEST(FlushDenormals, ProcessingRunsFlushedAndTheCallersModeComesBack) {
  const unsigned initial = _mm_getcsr();
  // Default; flushing already on; round toward zero with a sticky flag raised; all unmasked.
  const unsigned callerModes[] = {0x1F80u, 0x9FC0u, 0x7F81u | 0x20u, 0x0000u};
  for (unsigned caller : callerModes) {
    ModeRecordingPlug plug;
    _mm_setcsr(caller);
    plug.ProcessBuffers(16);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(initial);
    EXPECT_EQ(after, caller) << std::hex << "caller's mode 0x" << caller;
    EXPECT_EQ(plug.modeInside, dsp::ScopedFlushDenormals::kProcessingMode) << std::hex << caller;
    EXPECT_EQ(plug.modeInside & kFlushBits, kFlushBits);
  }
}

TEST(FlushDenormals, SmoothedControlsDecayToZero) {
  // Amount back to 0 after loud input and Area at 100 %: p and q reach exactly zero instead of
  // stopping in the subnormal range, where every later frame would cost several times more.
  HostedPlug hosted(48000.0, {10.0, 0.0, 100.0, 0.0, 1.0});
  std::vector<double> in[2] = {std::vector<double>(4096, 0.5), std::vector<double>(4096, -0.5)};
  std::vector<double> out[2] = {std::vector<double>(4096), std::vector<double>(4096)};
  hosted.Process(in, out, 0, 4096);
  hosted.Apply({0.0, 100.0, 100.0, 0.0, 1.0});
  std::fill(in[0].begin(), in[0].end(), 0.0);
  std::fill(in[1].begin(), in[1].end(), 0.0);
  for (int block = 0; block < 40; ++block) // 3.4 s
    hosted.Process(in, out, 0, 4096);
  EXPECT_EQ(hosted.Plug().GetAmountCurrent(), 0.0);

  // The same decay at the stage level, flushed and plain.
  for (bool flushed : {true, false}) {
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

} // namespace
