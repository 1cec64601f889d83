// The VST3 bundle in a host built on JUCE's hosting code: what it lists, how it renders against
// velm render, where a change inside a block lands, a state into a new instance, the factory preset
// files, and the editor.

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "PlugPresets.h"
#include "Subprocess.h"
#include "XvfbServer.h"

namespace {

using velmtest::AudioData;
using velmtest::ProcessResult;
using velmtest::RunProcess;
using velmtest::TempDir;

// Paths to the host, bundle, velm tool and preset folder, supplied as compile definitions.
const std::string kHost = VELM_VST3_HOST;
const std::string kBundle = VELM_VST3_BUNDLE;
const std::string kVelm = VELM_TOOL_PATH;
const std::string kPresets = VELM_VST3_PRESETS;

// Neither block size divides 30000: for example 30000 = 58 × 512 + 304 and 90 × 333 + 30.
constexpr int kRate = 44100;
constexpr int kFrames = 30000;

// Splits on '|'; a trailing empty field is dropped ("a|b|" gives two fields) but an empty middle
// field stays ("a||b" gives three).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '|');)
    fields.push_back(field);
  return fields;
}

// The rfind(..., 0) == 0 test is a prefix match, and the appended '|' keeps tag "value" from
// matching a line starting "values".
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& tag) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(tag + "|", 0) == 0) lines.push_back(line);
  return lines;
}

/** A tone with a little noise and a step, in every channel (each its own phase). */
AudioData TestSignal(int nChannels) {
  AudioData data;
  data.sampleRate = kRate;
  data.nChannels = nChannels;
  data.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // Linear congruential generator wrapping mod 2^32, seeded the same every call, so every run
  // writes the same input file.
  uint32_t noise = 12345;
  for (int i = 0; i < kFrames; ++i)
    for (int ch = 0; ch < nChannels; ++ch) {
      // Advanced once per sample of each channel, so channels get different noise.
      noise = noise * 1664525u + 1013904223u;
      // Channel ch gets 440 + 220·ch Hz: 440 Hz for the first channel, 660 Hz for the second.
      const double tone =
          0.45 * std::sin(2.0 * std::numbers::pi * (440.0 + 220.0 * ch) * i / kRate);
      // A 0.2 DC step over the second half, from frame 15001 on.
      const double step = i > kFrames / 2 ? 0.2 : 0.0;
      // noise >> 8 is below 2^24, so the noise adds 0 to about 0.168; the peak stays near 0.45 +
      // 0.2 + 0.168 ≈ 0.82.
      data.samples.push_back(static_cast<float>(tone + step + (noise >> 8) * 1e-8));
    }
  return data;
}

// --- What the host lists ---

TEST(Vst3JuceHost, ListsBothClassesWithTheirParameters) {
  const ProcessResult result = RunProcess(kHost, {"describe", kBundle});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto classes = LinesStartingWith(result.out, "class");
  // The category "Fx|Distortion" itself contains '|', so these lines are compared whole rather
  // than split with Fields.
  EXPECT_THAT(classes, testing::ElementsAre("class|VELM Mono|Orvalen|Fx|Distortion|1|1",
                                            "class|VELM Stereo|Orvalen|Fx|Distortion|2|2"));
  // name, unit, steps (JUCE: INT_MAX continuous), default, text of 0, of 1, of the default, bypass
  const std::vector<std::string> expected = {
      "0|Amount||2147483647|0.000000|0.00|10.00|0.00|-",
      "1|Area|%|2147483647|0.500000|0.00|100.00|50.00|-",
      "2|Mix|%|2147483647|1.000000|0.00|100.00|100.00|-",
      "3|Volume|dB|2147483647|0.500000|-18.00|18.00|0.00|-",
      "4|Engage||2|1.000000|Off|On|On|-",
      "5|Master Bypass||2|0.000000|Off|On|Off|bypass",
  };
  // Removing the "param|NAME|" prefix lets both classes be checked against the same expected list.
  for (const std::string name : {"VELM Mono", "VELM Stereo"}) {
    std::vector<std::string> params;
    for (const std::string& line : LinesStartingWith(result.out, "param"))
      if (line.rfind("param|" + name + "|", 0) == 0)
        params.push_back(line.substr(std::string("param|" + name + "|").size()));
    EXPECT_EQ(params, expected) << name;
  }
}

// --- Rendering ---

struct RenderCase {
  const char* className;
  int nChannels;
  bool doublePrecision;
  int blockSize;
};

class Vst3JuceRender : public testing::TestWithParam<RenderCase> {};

// Normalized values that are exact in binary and map onto plain values velm takes exactly.
const std::vector<std::string> kHostSets = {"--set", "0=0.75", "--set", "1=0.25",
                                            "--set", "2=0.5",  "--set", "3=0.625"};
// Plain values matching kHostSets entry by entry: Amount 0.75 × 10 = 7.5, Area 25 %, Mix 50 %,
// Volume -18 + 0.625 × 36 = 4.5 dB.
const std::vector<std::string> kVelmSets = {"--amount", "7.5", "--area",   "25",
                                            "--mix",    "50",  "--volume", "4.5"};

TEST_P(Vst3JuceRender, EqualsVelmRenderBitForBit) {
  const RenderCase& c = GetParam();
  TempDir dir;
  ASSERT_TRUE(velmtest::WriteAudio(dir / "in.wav", TestSignal(c.nChannels)));
  // velm's own render gives the reference output for the same settings.
  std::vector<std::string> velmArgs = {"render", dir / "in.wav", dir / "velm.wav", "--quiet"};
  velmArgs.insert(velmArgs.end(), kVelmSets.begin(), kVelmSets.end());
  const ProcessResult velm = RunProcess(kVelm, velmArgs);
  ASSERT_EQ(velm.exitCode, 0) << velm.err;

  // --block sets the host's block size; the cases cover sizes both smaller and larger than usual,
  // including 333, which is not a power of two.
  std::vector<std::string> hostArgs = {"render",
                                       kBundle,
                                       c.className,
                                       dir / "in.wav",
                                       dir / "host.wav",
                                       "--block",
                                       std::to_string(c.blockSize)};
  if (c.doublePrecision) hostArgs.push_back("--double");
  hostArgs.insert(hostArgs.end(), kHostSets.begin(), kHostSets.end());
  const ProcessResult host = RunProcess(kHost, hostArgs);
  ASSERT_EQ(host.exitCode, 0) << host.err;

  AudioData expected, actual;
  ASSERT_TRUE(velmtest::ReadAudio(dir / "velm.wav", expected));
  ASSERT_TRUE(velmtest::ReadAudio(dir / "host.wav", actual));
  // Equal sizes are checked first so the loop below can index both vectors.
  ASSERT_EQ(actual.samples.size(), expected.samples.size());
  // The sample count stands for "no difference"; the loop stops at the first mismatch so that a
  // failure reports its index.
  size_t firstDifference = expected.samples.size();
  for (size_t i = 0; i < expected.samples.size() && firstDifference == expected.samples.size(); ++i)
    if (actual.samples[i] != expected.samples[i]) firstDifference = i;
  EXPECT_EQ(firstDifference, expected.samples.size()) << "first differing sample";
}

INSTANTIATE_TEST_SUITE_P(Cases, Vst3JuceRender,
                         testing::Values(RenderCase{"VELM Stereo", 2, false, 512},
                                         RenderCase{"VELM Stereo", 2, true, 333},
                                         RenderCase{"VELM Mono", 1, false, 64},
                                         RenderCase{"VELM Mono", 1, true, 4096}),
                         [](const testing::TestParamInfo<RenderCase>& info) {
                           // Names such as StereoDouble333, built from channel count, precision
                           // and block size.
                           return std::string(info.param.nChannels == 1 ? "Mono" : "Stereo") +
                                  (info.param.doublePrecision ? "Double" : "Float") +
                                  std::to_string(info.param.blockSize);
                         });

// With --bypass, output must equal input exactly in float and in double, even with non-default
// settings applied.
TEST(Vst3JuceHost, HostBypassPassesTheInputThrough) {
  TempDir dir;
  const AudioData input = TestSignal(2);
  ASSERT_TRUE(velmtest::WriteAudio(dir / "in.wav", input));
  for (const bool doublePrecision : {false, true}) {
    std::vector<std::string> args = {"render",       kBundle,         "VELM Stereo",
                                     dir / "in.wav", dir / "out.wav", "--bypass"};
    if (doublePrecision) args.push_back("--double");
    args.insert(args.end(), kHostSets.begin(), kHostSets.end());
    const ProcessResult host = RunProcess(kHost, args);
    ASSERT_EQ(host.exitCode, 0) << host.err;
    AudioData output;
    ASSERT_TRUE(velmtest::ReadAudio(dir / "out.wav", output));
    EXPECT_EQ(output.samples, input.samples) << (doublePrecision ? "double" : "float");
  }
}

// --- A change inside a block ---

struct MidBlockCase {
  // Passed to the host as-is; paramID is the VST3 ParamID, one higher than the describe index used
  // by --set (ID 6 is index 5, Master Bypass).
  const char* className;
  int paramID; // 1 Amount .. 4 Volume, 5 Engage, 6 the host's bypass
  const char* normalized;
  int offset;
};

class Vst3JuceMidBlock : public testing::TestWithParam<MidBlockCase> {};

// Expects both verdicts: whole equals split, and a change at frame 0 would have altered the frames
// before the offset.
TEST_P(Vst3JuceMidBlock, LandsAtItsSample) {
  const MidBlockCase& c = GetParam();
  const ProcessResult result =
      RunProcess(kHost, {"midblock", kBundle, c.className, std::to_string(c.paramID), c.normalized,
                         std::to_string(c.offset)});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "midblock|match|start-differs\n");
}

// Offsets include 1 and 255, the first and last the host accepts for its 256-frame block, and
// values at both ends of each range.
INSTANTIATE_TEST_SUITE_P(Cases, Vst3JuceMidBlock,
                         testing::Values(MidBlockCase{"VELM Stereo", 4, "1.0", 100},
                                         MidBlockCase{"VELM Stereo", 3, "0.0", 1},
                                         MidBlockCase{"VELM Mono", 5, "0.0", 255},
                                         MidBlockCase{"VELM Mono", 6, "1.0", 128},
                                         MidBlockCase{"VELM Stereo", 1, "1.0", 17}),
                         [](const testing::TestParamInfo<MidBlockCase>& info) {
                           return "Param" + std::to_string(info.param.paramID) + "At" +
                                  std::to_string(info.param.offset);
                         });

// --- State ---

TEST(Vst3JuceHost, StateRoundTripIntoANewInstance) {
  // --set 4=0 turns Engage off; kHostSets then sets indices 0 to 3, giving the five expected
  // values below.
  std::vector<std::string> args = {"state", kBundle, "VELM Stereo", "--set", "4=0"};
  args.insert(args.end(), kHostSets.begin(), kHostSets.end());
  const ProcessResult result = RunProcess(kHost, args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto state = LinesStartingWith(result.out, "state");
  // Exactly one state line, and its last field must read "identical".
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(Fields(state[0]).back(), "identical");
  const std::vector<std::string> expected = {"0.750000", "0.250000", "0.500000", "0.625000",
                                             "0.000000"};
  const auto values = LinesStartingWith(result.out, "value");
  // Only the first five value lines are checked; field 2 is the saved value and field 3 the
  // restored one, each with six decimals.
  ASSERT_GE(values.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto fields = Fields(values[i]);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2], expected[i]) << "saved, parameter " << i;
    EXPECT_EQ(fields[3], expected[i]) << "restored, parameter " << i;
  }
}

// --- Factory presets ---

/** The preset file the build wrote for `className`, where hosts look under a preset folder. */
std::string PresetFile(const std::string& className, const plugid::FactoryPreset& preset) {
  // For example kPresets/Orvalen/VELM Stereo/NAME.vstpreset.
  return kPresets + "/Orvalen/" + className + "/" + preset.name + ".vstpreset";
}

// Every factory preset in both classes: the number of value lines must equal the table's length,
// and field 2 parsed as a double must equal the table entry exactly.
TEST(Vst3JuceHostPresets, EveryPresetFileSetsTheTablesValuesInItsClass) {
  for (const std::string className : {"VELM Mono", "VELM Stereo"})
    for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
      SCOPED_TRACE(className + ": " + preset.name);
      const ProcessResult result =
          RunProcess(kHost, {"preset", kBundle, className, PresetFile(className, preset)});
      ASSERT_EQ(result.exitCode, 0) << result.err;
      const auto values = LinesStartingWith(result.out, "value");
      ASSERT_EQ(values.size(), preset.values.size());
      for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::stod(Fields(values[i])[2]), preset.values[i]) << "parameter " << i;
    }
}

// A Mono preset file loaded into the Stereo class must fail, with a nonzero exit and "refused" on
// stderr.
TEST(Vst3JuceHostPresets, AClassRefusesTheOtherClasssPresetFile) {
  const plugid::FactoryPreset& preset = plugid::kFactoryPresets[0];
  const ProcessResult result =
      RunProcess(kHost, {"preset", kBundle, "VELM Stereo", PresetFile("VELM Mono", preset)});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_THAT(result.err, testing::HasSubstr("refused"));
}

// velm takes the preset by its symbol, the host takes the class's preset file; the two renders
// must match sample for sample.
TEST(Vst3JuceHostPresets, APresetFileRendersLikeVelmRenderWithThatPreset) {
  const plugid::FactoryPreset& preset = *plugid::FindFactoryPreset("drum-snap");
  TempDir dir;
  ASSERT_TRUE(velmtest::WriteAudio(dir / "in.wav", TestSignal(2)));
  const ProcessResult velm = RunProcess(
      kVelm, {"render", dir / "in.wav", dir / "velm.wav", "--quiet", "--preset", preset.symbol});
  ASSERT_EQ(velm.exitCode, 0) << velm.err;
  const ProcessResult host =
      RunProcess(kHost, {"render", kBundle, "VELM Stereo", dir / "in.wav", dir / "host.wav",
                         "--preset", PresetFile("VELM Stereo", preset)});
  ASSERT_EQ(host.exitCode, 0) << host.err;
  AudioData expected, actual;
  ASSERT_TRUE(velmtest::ReadAudio(dir / "velm.wav", expected));
  ASSERT_TRUE(velmtest::ReadAudio(dir / "host.wav", actual));
  EXPECT_EQ(actual.samples, expected.samples);
}

// --- The editor ---

TEST(Vst3JuceHostEditor, OpensInsideTheHostsWindowAndTheGripResizesIt) {
  // Skips instead of failing where xdotool cannot be found on PATH.
  if (velmtest::FindOnPath("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  velmtest::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.Running()) << xvfb.Error();
  // Points DISPLAY at the private server, overwriting any value already set.
  setenv("DISPLAY", xvfb.DisplayName().c_str(), 1);
  const ProcessResult result = RunProcess(kHost, {"editor", kBundle, "VELM Stereo"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto opened = LinesStartingWith(result.out, "opened");
  const auto resized = LinesStartingWith(result.out, "resized");
  ASSERT_EQ(opened.size(), 1u) << result.out;
  ASSERT_EQ(resized.size(), 1u) << result.out;
  // The editor opens at its default 240 × 657 and must sit inside the host's window.
  EXPECT_EQ(opened[0], "opened|240|657|embedded");
  // Dragged 120 pixels down: larger, in proportion, within twice the size.
  const int width = std::stoi(Fields(resized[0])[1]);
  const int height = std::stoi(Fields(resized[0])[2]);
  // A 120-pixel drag must add more than 60 pixels, so height is in (717, 1314]; width follows at
  // 240/657 of it within 2 pixels, for example height 800 gives about 292.
  EXPECT_GT(height, 657 + 60);
  EXPECT_LE(height, 2 * 657);
  EXPECT_NEAR(width, height * 240.0 / 657.0, 2.0);
}

} // namespace
