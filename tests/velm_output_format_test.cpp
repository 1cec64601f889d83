// The rules behind velm's output files: which container and sample format a render gets (RF64
// once a WAV outgrows RIFF's 32-bit sizes, decided from the frame count without writing
// gigabytes), and the quantizer's dither, rounding and clipping.

#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioEncoder.h"
#include "AudioFiles.h"
#include "OutputFormat.h"
#include "ProgressMeter.h"
#include "SampleQuantizer.h"
#include "Subprocess.h"

namespace {

using namespace velmtool;
using ::testing::HasSubstr;

// 172,800,000 frames in one hour at 48 kHz.
constexpr long long kFramesPerHour = 3600LL * 48000;
// Whole frames of stereo float that fit a RIFF file with the writer's header room.
constexpr long long kLargestPlainStereoFloatFrames = (0xFFFFFFFFLL - 4096) / 8;

TEST(OutputFormatRules, LargeWavBecomesRf64AndLargeAiffIsRefused) {
  struct Case {
    Container container;
    const char* bits;
    long long nFrames;
    int nChannels;
    Container expected;
    bool ok;
  };
  // Stereo float takes 8 bytes a frame. Three hours are 518,400,000 frames or 4,147,200,000 bytes,
  // under the 4,294,963,199-byte limit; 3.2 hours are 552,960,000 frames or 4,423,680,000 bytes,
  // over it.
  const long long hours3 = 3 * kFramesPerHour, hours3_2 = 32 * kFramesPerHour / 10;
  // 16-bit stereo at 3.2 h is 2,211,840,000 bytes, so it stays WAV. 24-bit mono is 3,317,760,000
  // bytes at 2×3.2 h (WAV) but 4,976,640,000 at 3×3.2 h (RF64).
  const Case cases[] = {
      {Container::kWav, "", hours3, 2, Container::kWav, true},
      {Container::kWav, "", hours3_2, 2, Container::kRf64, true},
      {Container::kWav, "", kLargestPlainStereoFloatFrames, 2, Container::kWav, true},
      {Container::kWav, "", kLargestPlainStereoFloatFrames + 1, 2, Container::kRf64, true},
      {Container::kWav, "16", hours3_2, 2, Container::kWav, true}, // half the bytes
      {Container::kWav, "24", 2 * hours3_2, 1, Container::kWav, true},
      {Container::kWav, "24", 3 * hours3_2, 1, Container::kRf64, true},
      {Container::kFlac, "", 4 * hours3_2, 2, Container::kFlac, true}, // no 32-bit size field
      {Container::kAiff, "", hours3, 2, Container::kAiff, true},
      {Container::kAiff, "", hours3_2, 2, Container::kAiff, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.container) << " " << c.bits << " "
                                    << c.nFrames << " x " << c.nChannels);
    OutputFormat format;
    format.container = c.container;
    std::string error;
    // CompleteOutputFormat may change format.container in place, as from kWav to kRf64, which the
    // next check reads.
    ASSERT_EQ(CompleteOutputFormat(c.bits, c.nFrames, c.nChannels, format, error), c.ok);
    if (c.ok)
      EXPECT_EQ(format.container, c.expected);
    else
      EXPECT_THAT(error, HasSubstr("AIFF"));
  }
}

TEST(OutputFormatRules, BitsDefaultPerContainer) {
  struct Case {
    const char* path;
    const char* bits;
    int sndfileFormat; // 0: refused
  };
  const Case cases[] = {
      {"a.wav", "", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"a.aiff", "", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
      {"a.AIF", "16", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"a.flac", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"a.flac", "16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"a.flac", "32f", 0},
      {"a.wav", "32", 0},
      {"a.wav", "8", 0},
      {"dir.flac/a", "", SF_FORMAT_WAV | SF_FORMAT_FLOAT}, // no extension: WAV, as for /dev/null
      {"a.ogg", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.bits);
    OutputFormat format;
    std::string error;
    // The extension is matched without regard to case ("a.AIF"). The && means CompleteOutputFormat
    // runs only when the extension was accepted.
    const bool ok = ContainerForPath(c.path, format.container, error) &&
                    CompleteOutputFormat(c.bits, 1000, 2, format, error);
    EXPECT_EQ(ok, c.sndfileFormat != 0) << error;
    if (ok)
      EXPECT_EQ(format.SndfileFormat(), c.sndfileFormat);
    else
      EXPECT_FALSE(error.empty());
  }
}

TEST(OutputFormatRules, Rf64IsWrittenAndReadBack) {
  velmtest::TempDir dir;
  const std::string path = dir / "big.wav";
  OutputFormat format;
  format.container = Container::kRf64;
  AudioEncoder encoder;
  std::string error;
  // The test opens the file itself and hands the descriptor to the encoder, as the tool does for a
  // destination it has opened.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_TRUE(encoder.Open(fd, path, 48000, 2, format, error)) << error;
  // Two stereo frames. 1.5f lies beyond full scale and must read back unchanged, since float
  // output is not clipped.
  const std::vector<float> samples{0.25f, -0.5f, 0.125f, 1.5f};
  ASSERT_TRUE(encoder.Write(samples.data(), 2, error)) << error;
  ASSERT_TRUE(encoder.Close(error)) << error;
  velmtest::AudioData data;
  ASSERT_TRUE(velmtest::ReadAudio(path, data));
  EXPECT_EQ(data.format, SF_FORMAT_RF64 | SF_FORMAT_FLOAT);
  EXPECT_EQ(data.samples, samples);
}

// Steps of a 16-bit quantizer's output, from the left-justified 32-bit integers.
std::vector<int> Steps16(SampleQuantizer& q, const std::vector<float>& in) {
  std::vector<int32_t> out(in.size());
  q.Quantize(in.data(), out.data(), static_cast<long long>(in.size()));
  std::vector<int> steps;
  for (int32_t v : out)
    steps.push_back(v / 65536);
  return steps;
}

TEST(SampleQuantizer, WithoutDitherRoundsToNearestAndClampsAtFullScale) {
  SampleQuantizer q(16, false);
  const float step = 1.0f / 32768;
  const std::vector<float> in{0.0f,  0.3f * step, 0.5f * step, -0.7f * step, 1.0f,
                              -1.0f, 1.5f,        -2.0f,       NAN,          0.25f};
  // 0.5 step rounds up to 1 and -0.7 to -1. 1.0 would be 32768, one past the top, and is held at
  // 32767. NaN gives 0.
  EXPECT_EQ(Steps16(q, in), (std::vector<int>{0, 0, 1, -1, 32767, -32768, 32767, -32768, 0, 8192}));
  EXPECT_EQ(q.NClipped(), 2); // only what lay beyond full scale
}

TEST(SampleQuantizer, TriangularDitherKeepsTheMeanAndIsTheSameEveryRun) {
  constexpr int kN = 200000;
  const float step = 1.0f / 32768;
  const std::vector<float> in(kN, 0.3f * step); // a level below one step, lost without dither
  // Two separate quantizers with dither must give equal output, so the noise sequence starts the
  // same in every instance.
  SampleQuantizer a(16, true), b(16, true);
  const std::vector<int> steps = Steps16(a, in);
  EXPECT_EQ(steps, Steps16(b, in));
  double sum = 0.0, sumSquares = 0.0;
  for (int s : steps) {
    ASSERT_GE(s, -1);
    ASSERT_LE(s, 1); // one step of triangular noise plus rounding stays within one step
    sum += s;
    // Squared error against the true level of 0.3 steps, not against zero.
    sumSquares += (s - 0.3) * (s - 0.3);
  }
  EXPECT_NEAR(sum / kN, 0.3, 0.01);
  // Error power of TPDF dither with rounding: 1/6 (dither) + 1/12 (rounding) = 1/4 step^2.
  EXPECT_NEAR(sumSquares / kN, 0.25, 0.01);
  EXPECT_EQ(a.NClipped(), 0);
}

TEST(SampleQuantizer, TwentyFourBitsLeftJustified) {
  SampleQuantizer q(24, false);
  const std::vector<float> in{0.5f, -1.0f, 1.0f};
  std::vector<int32_t> out(3);
  q.Quantize(in.data(), out.data(), 3);
  // 0.5 gives 0x400000 shifted left 8 bits; -1.0 gives -0x800000, which becomes INT32_MIN; 1.0 is
  // held at 0x7FFFFF, which becomes 0x7FFFFF00.
  EXPECT_EQ(out, (std::vector<int32_t>{0x40000000, INT32_MIN, 0x7FFFFF00}));
}

} // namespace

namespace {

TEST(ProgressMeterText, DurationsAsMinutesOrHours) {
  // Under an hour: m:ss.t, rounded to tenths, so 59.96 carries to 1:00.0. From an hour on: h:mm:ss
  // without tenths, so 3723.4 gives 1:02:03. A negative value shows as zero.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0:00.0"},     {0.04, "0:00.0"},    {7.46, "0:07.5"},
      {59.96, "1:00.0"},   {62.54, "1:02.5"},   {3599.9, "59:59.9"},
      {3600.0, "1:00:00"}, {3723.4, "1:02:03"}, {-1.0, "0:00.0"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(velmtool::ProgressMeter::FormatDuration(seconds), text) << seconds;
}

} // namespace
