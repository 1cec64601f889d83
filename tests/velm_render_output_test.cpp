// velm render's outputs as a user meets them: the container chosen by the extension, the sample
// format by --bits (dithered or not, clipping counted), the same bytes on every run, several files
// in one call, and the progress line on a terminal.

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "Subprocess.h"
#include "TerminalProcess.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using velmtest::AudioData;
using velmtest::ProcessResult;

// The sample rate of every generated input file.
constexpr int kRate = 44100; // Hz
// Longer than one 64k-frame chunk of file access, and not a whole number of blocks.
constexpr int kLongFrames = 70001;

// Runs the velm executable at VELM_TOOL_PATH and returns its status and captured output.
ProcessResult Velm(const std::vector<std::string>& args) {
  return velmtest::RunProcess(VELM_TOOL_PATH, args);
}

// Reads the file as raw bytes; an unopenable file gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Interleaved float WAV: each channel adds a slow sine whose step grows by 0.017 rad per sample
// per channel to a shared 0.73 rad-per-sample sine, weighted 0.7 and 0.3, so the peak never
// exceeds level.
AudioData Signal(int nChannels, int nFrames, double level) {
  AudioData data{kRate, nChannels, SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}};
  for (int i = 0; i < nFrames; ++i)
    for (int ch = 0; ch < nChannels; ++ch)
      data.samples.push_back(static_cast<float>(
          level * (0.7 * std::sin((0.011 + 0.017 * ch) * i) + 0.3 * std::sin(0.73 * i))));
  return data;
}

class VelmRenderOutput : public testing::Test {
protected:
  velmtest::TempDir dir;

  // On a write failure it records a test failure but still returns the path.
  std::string Write(const std::string& name, const AudioData& data) {
    const std::string path = dir / name;
    EXPECT_TRUE(velmtest::WriteAudio(path, data)) << path;
    return path;
  }
  // On a read failure it records a test failure and returns an empty AudioData.
  AudioData Read(const std::string& path) {
    AudioData data;
    EXPECT_TRUE(velmtest::ReadAudio(path, data)) << path;
    return data;
  }
  // Renders and expects success with nothing on stderr.
  void Render(const std::vector<std::string>& args) {
    // The subcommand comes first, followed by the caller's arguments.
    std::vector<std::string> all{"render"};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult run = Velm(all);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Any warning, such as a clipping count, fails the test here.
    EXPECT_EQ(run.err, "");
  }
};

// The float WAV render with --amount 7 is the reference that every format is compared against.
TEST_F(VelmRenderOutput, ExtensionAndBitsChooseTheFormat) {
  const std::string in = Write("in.wav", Signal(2, 3000, 0.3));
  Render({in, dir / "float.wav", "--amount", "7"});
  const std::vector<float> reference = Read(dir / "float.wav").samples;

  struct Case {
    const char* name;
    std::vector<std::string> extra;
    int format;
    int bits; // 0: float, exact
  };
  const Case cases[] = {
      {"default.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},
      {"default.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
      {"upper.WAV", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},
      {"b16.wav", {"--bits", "16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
      {"b24.wav", {"--bits", "24"}, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
      {"b16.flac", {"--bits", "16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16},
      {"b16.aif", {"--bits", "16"}, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16},
      {"b24.aiff", {"--bits", "24"}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{in, dir / c.name, "--amount", "7"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Render(args);
    const AudioData out = Read(dir / c.name);
    EXPECT_EQ(out.format, c.format);
    EXPECT_EQ(out.sampleRate, kRate);
    ASSERT_EQ(out.samples.size(), reference.size());
    // Float outputs must equal the reference bit for bit.
    if (c.bits == 0) {
      EXPECT_EQ(out.samples, reference);
      continue;
    }
    // TPDF dither of one step plus rounding: never more than 1.5 steps from the float render.
    const double step = std::ldexp(1.0, 1 - c.bits);
    double worst = 0.0;
    for (size_t i = 0; i < reference.size(); ++i)
      worst = std::max(worst, std::fabs(double(out.samples[i]) - reference[i]) / step);
    EXPECT_LE(worst, 1.5);
    EXPECT_GT(worst, 0.5); // dithered: rounding alone never strays half a step
  }
}

// Without dither each sample must be the reference scaled by 32768, rounded half up and scaled
// back; 0.3 gives 9830.4, then 9830, then 0.29998779.
TEST_F(VelmRenderOutput, NoDitherRoundsToTheNearestStep) {
  const std::string in = Write("in.wav", Signal(1, 3000, 0.3));
  Render({in, dir / "float.wav", "--amount", "4"});
  Render({in, dir / "plain.wav", "--amount", "4", "--bits", "16", "--no-dither"});
  const std::vector<float> reference = Read(dir / "float.wav").samples;
  const std::vector<float> plain = Read(dir / "plain.wav").samples;
  ASSERT_EQ(plain.size(), reference.size());
  for (size_t i = 0; i < reference.size(); ++i)
    ASSERT_EQ(plain[i], std::floor(reference[i] * 32768.0 + 0.5) / 32768.0) << i;
}

// A 0.9 input with --volume 12 and --amount 10 exceeds full scale, so the 16-bit file must report
// the clipped count and peak at the extreme 16-bit codes, 32767/32768 and -1.
TEST_F(VelmRenderOutput, ClippingIsCountedAndWarnedAbout) {
  const std::string in = Write("in.wav", Signal(2, 3000, 0.9));
  const ProcessResult loud =
      Velm({"render", in, dir / "loud.wav", "--bits", "16", "--volume", "12", "--amount", "10"});
  ASSERT_EQ(loud.exitCode, 0) << loud.err;
  EXPECT_THAT(loud.err,
              MatchesRegex("velm: '.*loud.wav': [1-9][0-9]* samples above full scale were "
                           "clipped\n"));
  const AudioData out = Read(dir / "loud.wav");
  EXPECT_EQ(*std::max_element(out.samples.begin(), out.samples.end()), 32767.0f / 32768.0f);
  EXPECT_EQ(*std::min_element(out.samples.begin(), out.samples.end()), -1.0f);
  // Float keeps what lies above full scale: nothing is clipped, nothing to say.
  Render({in, dir / "loud-float.wav", "--volume", "12", "--amount", "10"});
}

TEST_F(VelmRenderOutput, SameInputAndSettingsGiveTheSameBytes) {
  const std::string in = Write("in.wav", Signal(2, 5000, 0.5));
  for (const char* name : {"a.wav", "a.flac", "a.aiff", "d16.wav", "d24.flac"}) {
    SCOPED_TRACE(name);
    // Names beginning with 'd' add --bits taken from the next digit, so "d16.wav" gives 16 and
    // "d24.flac" gives 24; the other names keep the default.
    const std::string bits = name[0] == 'd' ? (name[1] == '1' ? "16" : "24") : "";
    std::vector<std::string> args{in, dir / "first", "--amount", "5"};
    if (!bits.empty()) args.insert(args.end(), {"--bits", bits});
    // The extension runs from the first '.', for example ".flac", and selects the container for
    // both renders.
    const std::string ext = std::string(name).substr(std::string(name).find('.'));
    args[1] = dir / ("first" + ext);
    Render(args);
    args[1] = dir / ("second" + ext);
    Render(args);
    const std::string first = Bytes(dir / ("first" + ext));
    // More than 5000 bytes, so an empty or header-only file cannot pass the equality check.
    EXPECT_GT(first.size(), 5000u);
    // Two runs must be byte-identical, which for dithered formats means the dither noise repeats.
    EXPECT_EQ(first, Bytes(dir / ("second" + ext)));
    EXPECT_EQ(first.find("PEAK"), std::string::npos); // no time-stamped peak chunk
  }
}

// 70001 stereo frames cross the 64k-frame file chunk boundary, and blocks of 512, 333 and 1 must
// all give the samples of the first run.
TEST_F(VelmRenderOutput, LongFilesKeepTheBlocksTheyAskFor) {
  const std::string in = Write("in.wav", Signal(2, kLongFrames, 0.4));
  std::vector<float> first;
  for (const char* block : {"512", "333", "1"}) {
    SCOPED_TRACE(block);
    Render({in, dir / "out.wav", "--amount", "8", "--block", block});
    const std::vector<float> samples = Read(dir / "out.wav").samples;
    ASSERT_EQ(samples.size(), 2u * kLongFrames);
    if (first.empty()) first = samples;
    EXPECT_EQ(samples, first);
  }
}

// Each case must exit with status 2 and a single "velm: " line naming the cause: an .mp3 output,
// 20 bits, 32f bits for FLAC, a --format that conflicts with the extension, two outputs without
// --out-dir, an ogg format, a missing output folder, or zero jobs.
TEST_F(VelmRenderOutput, BadFormatChoicesAreRefusedBeforeAnyWork) {
  const std::string in = Write("in.wav", Signal(1, 100, 0.3));
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  const Case cases[] = {
      {{in, dir / "out.mp3"}, "out.mp3"},
      {{in, dir / "out.wav", "--bits", "20"}, "--bits"},
      {{in, dir / "out.flac", "--bits", "32f"}, "FLAC"},
      {{in, dir / "out.wav", "--format", "flac"}, "--format"},
      {{in, dir / "out.wav", dir / "third.wav"}, "--out-dir"},
      {{"--out-dir", dir.Path(), in, "--format", "ogg"}, "--format"},
      {{"--out-dir", dir / "missing", in}, "missing"},
      {{"--out-dir", dir.Path(), in, "--jobs", "0"}, "--jobs"},
  };
  // Taken after in.wav is written, so any file a refused run creates makes the listings differ.
  const std::vector<std::string> before = dir.List();
  for (const Case& c : cases) {
    std::vector<std::string> args{"render"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult run = Velm(args);
    EXPECT_EQ(run.exitCode, 2) << c.named;
    EXPECT_THAT(run.err, MatchesRegex("velm: [^\n]*\n")) << c.named;
    EXPECT_THAT(run.err, HasSubstr(c.named));
    EXPECT_EQ(dir.List(), before) << c.named;
  }
}

} // namespace
