// VELM's audio path through the framework's processing entry against the plainly written model:
// identical single-precision output over a long varied signal, on each instruction-set variant;
// the exact cases; the floating-point mode around processing. The enhancer path alone, on every
// variant and processor family, is held to the model in dsp_variants_test.cpp.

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
#include "SampleConversion.h"
#include "ScalarAudioPath.h"
#include "SimdLevel.h"
#include "SimdLevels.h"
#include "VELM.h"
#include "VariedSignal.h"

namespace {

using dsp::SimdLevel;

constexpr unsigned kFlushBits = 0x8040u; // flush-to-zero and denormals-are-zero

// ----------------------------------------------------------------- Driving VELM as a host does

using velmtest::Describe;
using velmtest::ImpulseDecaySample;
using velmtest::ImpulseDecaySettings;
using velmtest::RenderCase;
using velmtest::Settings;
using velmtest::VariedSample;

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

  /** Processes frames [start, start + n) of the inputs into the outputs, in slices of the
   * channel buffers' length, as the float rendering does. */
  void Process(const std::vector<double>* in, std::vector<double>* out, int start, int n) {
    constexpr int kSlice = iplug::IPlugProcessor::kMaxBufferFrames;
    for (int at = start; at < start + n; at += kSlice) {
      const int slice = std::min(kSlice, start + n - at);
      for (int ch = 0; ch < 2; ++ch)
        std::copy_n(in[ch].data() + at, slice, mPlug.ChannelBuffer(true, ch));
      mPlug.ProcessBuffers(slice);
      for (int ch = 0; ch < 2; ++ch)
        std::copy_n(mPlug.ChannelBuffer(false, ch), slice, out[ch].data() + at);
    }
  }

  VELM& Plug() { return mPlug; }

private:
  VELM mPlug{iplug::InstanceInfo{}};
};

// ------------------------------------------------------------ Each instruction-set variant

class FastPath : public testing::TestWithParam<SimdLevel> {
protected:
  void SetUp() override {
    if (!dsp::IsSimdLevelSupported(GetParam()))
      GTEST_SKIP() << "not on this processor: " << dsp::SimdLevelName(GetParam());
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
    EXPECT_EQ((velmtest::CountFloatMismatches<HostedPlug, velmtest::ScalarAudioPath>(c, first)), 0)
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
    EXPECT_EQ((velmtest::CountFloatMismatches<HostedPlug, velmtest::ScalarAudioPath>(c, first)), 0)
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

// The host's samples in and out: each conversion path gives what a plain cast of each sample
// gives, at every length (the packed steps and the rest) and from an unaligned start, on values
// that round apart: ties to even either way, float subnormals, overflow, signed zero, NaN.
TEST_P(FastPath, HostSampleConversionsMatchAPlainCast) {
  constexpr double kUlp = 0x1p-23; // of a float at 1.0
  const double edges[] = {1.0 + kUlp / 2,
                          1.0 + 3 * kUlp / 2,
                          1.0 + kUlp / 2 + 0x1p-40,
                          -(1.0 + kUlp / 2),
                          1e-40,
                          1e-46,
                          0x1p-150,
                          -0.0,
                          3.5e38,
                          -1e39,
                          INFINITY,
                          NAN,
                          0.1,
                          1.0 / 3.0};
  std::mt19937 engine(7);
  std::uniform_real_distribution<double> uniform(-1.5, 1.5);
  constexpr int kLongest = 67;
  std::vector<double> doubles;
  for (int i = 0; i <= kLongest; ++i)
    doubles.push_back(i < static_cast<int>(std::size(edges)) ? edges[i] : uniform(engine));
  std::vector<float> floats(doubles.begin(), doubles.end());
  floats[1] = 1e-40f; // subnormal as a float too
  const iplug::SampleConverters convert = iplug::ActiveSampleConverters();
  for (int start : {0, 1})
    for (int n = 0; n + start <= kLongest; ++n) {
      std::vector<float> narrowed(n + 1, 7.0f);
      std::vector<double> widened(n + 1, 7.0);
      convert.narrow(doubles.data() + start, narrowed.data(), n);
      convert.widen(floats.data() + start, widened.data(), n);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(narrowed[i]),
                  std::bit_cast<uint32_t>(static_cast<float>(doubles[start + i])))
            << "narrowing " << n << " from " << start << ", sample " << i;
        ASSERT_EQ(std::bit_cast<uint64_t>(widened[i]),
                  std::bit_cast<uint64_t>(static_cast<double>(floats[start + i])))
            << "widening " << n << " from " << start << ", sample " << i;
      }
      EXPECT_EQ(narrowed[n], 7.0f) << "written past " << n;
      EXPECT_EQ(widened[n], 7.0) << "written past " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FastPath, testing::ValuesIn(velmtest::kAllSimdLevels),
                         velmtest::SimdLevelTestName);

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
  constexpr unsigned kStatus = dsp::ScopedFlushDenormals::kStatusBits;
  // Default; flushing already on, with and without a sticky flag; round toward zero with a
  // sticky flag raised; all unmasked.
  const unsigned callerModes[] = {0x1F80u, 0x9FC0u, 0x9FC0u | 0x20u, 0x7F81u | 0x20u, 0x0000u};
  for (unsigned caller : callerModes) {
    ModeRecordingPlug plug;
    _mm_setcsr(caller);
    plug.ProcessBuffers(16);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(initial);
    // A caller already in the processing mode keeps its register as it is (flags included,
    // since nothing here raises one); any other gets its own word back, flags included.
    EXPECT_EQ(after, caller) << std::hex << "caller's mode 0x" << caller;
    EXPECT_EQ(plug.modeInside & ~kStatus, dsp::ScopedFlushDenormals::kProcessingMode)
        << std::hex << caller;
    EXPECT_EQ(plug.modeInside & kStatus, (caller & ~kStatus) == 0x9FC0u ? caller & kStatus : 0u)
        << std::hex << caller;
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
}

} // namespace
