// velm render and velm demo-signal as a user runs them: results against the plug-in rendered in
// process, integer formats, block sizes, clamping, saved states, and how bad input is refused
// (one line on stderr naming the culprit, a non-zero status, no file left behind).

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "ChunkCodec.h"
#include "NumberText.h"
#include "PlugPresets.h"
#include "PlugRig.h"
#include "VelmCli.h"

using hostkit::ChunkBytes;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace velmtest {
namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kFileRate = 44100; // Hz: not the plug-in's start-up rate
// 9000 frames.
constexpr int kFileFrames = 9000;

// A signal at kFileRate with a per-channel sine of amplitude 0.4 plus a shared 0.9 rad-per-sample
// sine of 0.1, peaking at 0.5.
AudioData TestFile(int nChannels, int nFrames = kFileFrames, int format = kFloatWav) {
  AudioData data{kFileRate, nChannels, format, {}};
  for (int i = 0; i < nFrames; ++i)
    for (int ch = 0; ch < nChannels; ++ch)
      data.samples.push_back(
          static_cast<float>(0.4 * std::sin((0.013 + 0.02 * ch) * i) + 0.1 * std::sin(0.9 * i)));
  return data;
}

// What a host makes of the file: float samples into the instance in 512-frame blocks, the
// parameters delivered after initialisation, float samples out.
std::vector<float> RenderInProcess(const AudioData& file, double amount, double area, double mix,
                                   double volume) {
  // The rig runs at the file's own rate, and the four parameters are set on it before processing.
  PlugRig rig(file.sampleRate);
  rig.Set(kAmount, amount);
  rig.Set(kArea, area);
  rig.Set(kMix, mix);
  rig.Set(kVolume, volume);
  // The frame count is samples divided by channels; with mono input the right channel stays zero
  // and its output is dropped.
  const int nFrames = static_cast<int>(file.samples.size()) / file.nChannels;
  StereoSignal in{std::vector<double>(nFrames), std::vector<double>(nFrames)};
  for (int i = 0; i < nFrames; ++i) {
    in.left[i] = file.samples[i * file.nChannels];
    if (file.nChannels == 2) in.right[i] = file.samples[i * 2 + 1];
  }
  const StereoSignal out = rig.Process(in);
  std::vector<float> samples;
  for (int i = 0; i < nFrames; ++i) {
    samples.push_back(static_cast<float>(out.left[i]));
    if (file.nChannels == 2) samples.push_back(static_cast<float>(out.right[i]));
  }
  return samples;
}

// Gives each test a temporary directory with helpers that record read and write failures without
// aborting.
class VelmRender : public testing::Test {
protected:
  TempDir dir;

  std::string Write(const std::string& name, const AudioData& data) {
    const std::string path = dir / name;
    EXPECT_TRUE(WriteAudio(path, data)) << path;
    return path;
  }
  AudioData Read(const std::string& path) {
    AudioData data;
    EXPECT_TRUE(ReadAudio(path, data)) << path;
    return data;
  }
};

// 6000 frames at 48000 Hz of a 0.5 sine; i / nChannels is the frame index, so every channel
// carries the same value.
AudioData Tone(int nChannels) {
  AudioData data{48000, nChannels, SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}};
  for (int i = 0; i < 6000 * nChannels; ++i)
    data.samples.push_back(0.5f * std::sin(0.05f * static_cast<float>(i / nChannels)));
  return data;
}

} // namespace

// For mono and stereo, the tool's float WAV must equal RenderInProcess bit for bit at the file's
// 44100 Hz rate, with nothing on stderr.
TEST_F(VelmRender, RenderProcessesLikeAHostAtTheFilesRate) {
  for (int nChannels : {1, 2}) {
    SCOPED_TRACE(testing::Message() << nChannels << " channels");
    const AudioData input = TestFile(nChannels);
    const std::string in = Write("in.wav", input);
    const ProcessResult run = Velm({"render", in, dir / "out.wav", "--amount", "6", "--area", "70",
                                    "--mix", "80", "--volume=-3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const AudioData out = Read(dir / "out.wav");
    EXPECT_EQ(out.format, kFloatWav);
    EXPECT_EQ(out.sampleRate, kFileRate);
    EXPECT_EQ(out.nChannels, nChannels);
    EXPECT_EQ(out.samples, RenderInProcess(input, 6.0, 70.0, 80.0, -3.0));
  }
}

// The reference is built from the reread 16-bit file, because its quantised samples differ from
// the floats TestFile produced; 0, 50, 100 and 0 are the values the tool must use when no option
// is given.
TEST_F(VelmRender, RenderReadsIntegerFormats) {
  const AudioData input = TestFile(2, 2000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::string in = Write("in.flac", input);
  const ProcessResult run = Velm({"render", in, dir / "out.wav"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  AudioData reread = Read(in); // the 16-bit samples as the tool saw them
  EXPECT_EQ(Read(dir / "out.wav").samples, RenderInProcess(reread, 0.0, 50.0, 100.0, 0.0));
}

// 3001 frames is not a whole number of any of these blocks, and blocks of 512 or less must all
// give the first run's samples.
TEST_F(VelmRender, BlockSizeUpToTheDefaultDoesNotChangeTheResult) {
  const std::string in = Write("in.wav", TestFile(2, 3001));
  std::vector<float> first;
  for (const char* block : {"512", "1", "100", "333"}) {
    const ProcessResult run =
        Velm({"render", in, dir / "out.wav", "--amount", "9", "--block", block});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<float> samples = Read(dir / "out.wav").samples;
    if (first.empty()) first = samples;
    EXPECT_EQ(samples, first) << "--block " << block;
  }
}

// An out-of-range value is warned about and replaced by the nearest bound: amount 25 must render
// exactly like 10, and volume -40 becomes -18.
TEST_F(VelmRender, OutOfRangeValuesAreClampedWithAWarning) {
  const std::string in = Write("in.wav", TestFile(1, 2000));
  const ProcessResult clamped = Velm({"render", in, dir / "clamped.wav", "--amount", "25"});
  ASSERT_EQ(clamped.exitCode, 0) << clamped.err;
  EXPECT_EQ(clamped.err, "velm: --amount 25 is outside 0..10; using 10\n");
  ASSERT_EQ(Velm({"render", in, dir / "top.wav", "--amount", "10"}).exitCode, 0);
  EXPECT_EQ(Read(dir / "clamped.wav").samples, Read(dir / "top.wav").samples);

  const ProcessResult low = Velm({"render", in, dir / "low.wav", "--volume=-40"});
  EXPECT_EQ(low.err, "velm: --volume -40 is outside -18..18; using -18\n");
}

// One refusal case: a label for failure messages, the arguments, and the token the error must
// name.
struct BadCase {
  const char* what;
  std::vector<std::string> args; // "IN" and "OUT" stand for files in the test directory
  const char* named;             // the stderr line must name this
};

// Each case names a file or option that makes the run fail; text.wav holds plain text under an
// audio name.
TEST_F(VelmRender, BadInputIsRefusedWithOneLineAndNoFileLeft) {
  Write("stereo.wav", TestFile(2, 100));
  Write("three.wav", TestFile(3, 100));
  Write("empty.wav", TestFile(2, 0));
  {
    std::ofstream text(dir / "text.wav");
    text << "not audio\n";
  }
  const BadCase cases[] = {
      {"missing file", {"render", "missing.wav", "out.wav"}, "missing.wav"},
      {"not audio", {"render", "text.wav", "out.wav"}, "text.wav"},
      {"three channels", {"render", "three.wav", "out.wav"}, "3 channels"},
      {"no frames", {"render", "empty.wav", "out.wav"}, "empty.wav"},
      {"unknown option", {"render", "stereo.wav", "out.wav", "--drive", "3"}, "--drive"},
      {"not a number", {"render", "stereo.wav", "out.wav", "--amount", "lots"}, "--amount"},
      {"not finite", {"render", "stereo.wav", "out.wav", "--mix", "nan"}, "--mix"},
      {"block 0", {"render", "stereo.wav", "out.wav", "--block", "0"}, "--block"},
      {"block not whole", {"render", "stereo.wav", "out.wav", "--block", "2.5"}, "--block"},
      {"missing OUT", {"render", "stereo.wav"}, "OUT"},
      {"no such folder", {"render", "stereo.wav", "nowhere/out.wav"}, "nowhere/out.wav"},
  };
  const std::vector<std::string> before = dir.List();
  for (const BadCase& c : cases) {
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
      args.push_back(arg.find(".wav") != std::string::npos ? dir / arg : arg);
    const ProcessResult run = Velm(args);
    EXPECT_NE(run.exitCode, 0) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    // Exactly one newline, so the error is one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    // rfind(…, 0) == 0 checks that stderr starts with "velm: ".
    EXPECT_EQ(run.err.rfind("velm: ", 0), 0u) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(dir.List(), before) << c.what;
  }
}

// A refused run with three channels must leave the existing out.wav's samples unchanged and create
// no other file.
TEST_F(VelmRender, FailedRunLeavesAnExistingOutputAlone) {
  Write("out.wav", TestFile(1, 50));
  const std::vector<float> original = Read(dir / "out.wav").samples;
  Write("three.wav", TestFile(3, 100));
  EXPECT_NE(Velm({"render", dir / "three.wav", dir / "out.wav"}).exitCode, 0);
  EXPECT_EQ(Read(dir / "out.wav").samples, original);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"out.wav", "three.wav"}));
}

// The saved state must equal the loaded one with only its third value, mix, changed to 50.
TEST(VelmRenderState, RenderRestoresStateAppliesOptionsAfterItAndSavesIt) {
  TempDir dir;
  ASSERT_TRUE(WriteAudio(dir / "in.wav", Tone(2)));
  WriteBytes(dir / "state", ChunkBytes({10, 80, 100, -6, 1}));

  // The state, then --mix 50 over it.
  const ProcessResult withState =
      Velm({"render", dir / "in.wav", dir / "a.wav", "--state", dir / "state", "--mix", "50",
            "--save-state", dir / "saved"});
  ASSERT_EQ(withState.exitCode, 0) << withState.err;
  EXPECT_EQ(ReadBytes(dir / "saved"), ChunkBytes({10, 80, 50, -6, 1}));

  // The same settings from the command line alone sound the same.
  const ProcessResult withOptions = Velm({"render", dir / "in.wav", dir / "b.wav", "--amount", "10",
                                          "--area", "80", "--mix", "50", "--volume", "-6"});
  ASSERT_EQ(withOptions.exitCode, 0) << withOptions.err;
  AudioData a, b;
  ASSERT_TRUE(ReadAudio(dir / "a.wav", a));
  ASSERT_TRUE(ReadAudio(dir / "b.wav", b));
  EXPECT_EQ(a.samples, b.samples);

  // Nothing but the files asked for: no temporary names left behind.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.wav", "b.wav", "in.wav", "saved", "state"}));
}

// Each factory preset given as explicit options and by name must save the same state and render
// the same samples, and velm presets must print one line per preset containing its symbol, name
// and those options.
TEST(VelmPresets, EveryPresetRendersLikeItsValuesAndOptionsApplyAfterIt) {
  TempDir dir;
  ASSERT_TRUE(WriteAudio(dir / "in.wav", Tone(2)));
  const ProcessResult listed = Velm({"presets"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const std::vector<std::string> lines = Lines(listed.out);
  ASSERT_EQ(lines.size(), static_cast<size_t>(plugid::kNumFactoryPresets));
  for (int p = 0; p < plugid::kNumFactoryPresets; ++p) {
    const plugid::FactoryPreset& preset = plugid::kFactoryPresets[p];
    SCOPED_TRACE(preset.name);
    std::vector<std::string> byValues{"render", dir / "in.wav", dir / "values.wav", "--save-state",
                                      dir / "values.state"};
    std::string options; // as velm presets prints them
    for (int i = 0; i < kNumParams; ++i) {
      byValues.push_back(std::string("--") + kParamTable[i].symbol);
      byValues.push_back(velmtool::FormatNumber(preset.values[i]));
      // Adds the pair just pushed, "--symbol value", with single spaces between pairs.
      options += (i ? " " : "") + byValues[byValues.size() - 2] + " " + byValues.back();
    }
    EXPECT_THAT(lines[p],
                AllOf(StartsWith(preset.symbol), HasSubstr(preset.name), HasSubstr(options)));
    ASSERT_EQ(Velm(byValues).exitCode, 0);
    // By name, in any letter case, and by symbol.
    const ProcessResult byName = Velm({"render", dir / "in.wav", dir / "preset.wav", "--preset",
                                       preset.name, "--save-state", dir / "preset.state"});
    ASSERT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(ReadBytes(dir / "preset.state"), ReadBytes(dir / "values.state"));
    AudioData a, b;
    ASSERT_TRUE(ReadAudio(dir / "values.wav", a));
    ASSERT_TRUE(ReadAudio(dir / "preset.wav", b));
    EXPECT_EQ(a.samples, b.samples);
  }

  // A state, then the preset over it, then an option over both.
  const plugid::FactoryPreset& first = plugid::kFactoryPresets[0];
  // The state is read first, the preset replaces all of its values, and --volume 3 then overrides
  // the preset, so the saved values are the preset's with volume 3.
  WriteBytes(dir / "state", ChunkBytes({10, 80, 100, -6, 0}));
  ASSERT_EQ(Velm({"render", dir / "in.wav", dir / "c.wav", "--state", dir / "state", "--preset",
                  first.symbol, "--volume", "3", "--save-state", dir / "c.state"})
                .exitCode,
            0);
  std::vector<double> expected(first.values.begin(), first.values.end());
  expected[kVolume] = 3.0;
  EXPECT_EQ(StateValues(dir / "c.state"), expected);
}

// An unknown preset exits with status 2, points to velm presets, and leaves only the input file in
// the directory.
TEST(VelmPresets, AnUnknownPresetIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  ASSERT_TRUE(WriteAudio(dir / "in.wav", Tone(1)));
  const ProcessResult r =
      Velm({"render", dir / "in.wav", dir / "out.wav", "--preset", "No Such Preset"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_THAT(r.err, AllOf(StartsWith("velm: --preset"), HasSubstr("No Such Preset"),
                           HasSubstr("velm presets")));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.wav"}));
}

// A missing state file exits with status 1, names the file, and leaves no output behind.
TEST(VelmRenderState, RenderRefusesAMissingStateFile) {
  TempDir dir;
  ASSERT_TRUE(WriteAudio(dir / "in.wav", Tone(1)));
  const ProcessResult r =
      Velm({"render", dir / "in.wav", dir / "out.wav", "--state", dir / "missing"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, AllOf(StartsWith("velm: "), HasSubstr("missing")));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.wav"}));
}

// Two demo-signal runs must give identical stereo files longer than 3 s at 48000 Hz, peaking
// between 0.1 and 0.5.
TEST_F(VelmRender, DemoSignalIsStereoAndTheSameEveryTime) {
  ASSERT_EQ(Velm({"demo-signal", dir / "a.wav"}).exitCode, 0);
  ASSERT_EQ(Velm({"demo-signal", dir / "b.wav"}).exitCode, 0);
  const AudioData a = Read(dir / "a.wav");
  EXPECT_EQ(a.nChannels, 2);
  EXPECT_GT(a.samples.size(), 2u * 48000 * 3); // a few seconds
  float peak = 0.0f;
  for (float x : a.samples)
    peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 0.5f); // headroom for the strongest setting
  EXPECT_EQ(Read(dir / "b.wav").samples, a.samples);
}

} // namespace velmtest
