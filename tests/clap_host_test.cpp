// VELM.clap in our own CLAP host: the file's one export and its descriptors, the parameters and
// their texts, processing with parameter events (at frame 0 equal to velm render, mid-block at
// exactly their frame), 32- and 64-bit buffers, the host's bypass, flush, and state saved and
// restored through streams that move a few bytes at a time, and the factory presets as preset
// discovery lists them and clap.preset-load applies them. Every call runs on the thread the
// interface names, and the host checks the plug-in's calls back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "ClapPresetIndex.h"
#include "ClapTestHost.h"
#include "ModuleFixture.h"
#include "PlugPresets.h"
#include "Subprocess.h"
#include "VelmCli.h"
#include "api/ClapAudioPorts.h"
#include "api/ClapGui.h"

#include <sndfile.h>

namespace {

using claphost::ClapInstance;
using claphost::ClapLibrary;
using claphost::EventList;
using velmtest::TempDir;

// The sample rate every instance is activated at, the time base of Signal, and the rate of the WAV
// file handed to velm render, so both paths run at the same rate.
constexpr double kRate = 48000.0;
constexpr uint32_t kMaxFrames = 1024;
constexpr char kMonoId[] = "example.orvalen.velm.mono";
constexpr char kStereoId[] = "example.orvalen.velm.stereo";
// Ids 1 to 5 are consecutive and follow the order of Settings, so tests loop from kAmountId to
// kEngageId and index arrays with id - 1; kBypassId is the host's bypass and is not part of
// Settings.
constexpr clap_id kAmountId = 1, kAreaId = 2, kMixId = 3, kVolumeId = 4, kEngageId = 5,
                  kBypassId = 6;

/** Plain values, each exactly a multiple of a power of two of its range, so that the normalized
 * form the other host interface takes maps back to the same double. */
struct Settings {
  // Plain units as the parameter test checks them: amount 0..10, area and mix 0..100 percent,
  // volume -18..18 dB, engage 0 or 1.
  double amount, area, mix, volume, engage;
};
// Normalized, 7.5 of 0..10 is 0.75, 25 of 100 is 0.25, 75 of 100 is 0.75, and (-4.5 + 18) / 36 is
// 0.375; each is a sum of powers of two, so the module's float values in the mid-block test carry
// them exactly.
constexpr Settings kDriven{7.5, 25.0, 75.0, -4.5, 1.0};

// A function-local static: the library loads once, on the first call, and stays loaded for every
// test in the process.
const ClapLibrary& Library() {
  static ClapLibrary library(VELM_CLAP_FILE);
  return library;
}

/** Channels of a deterministic signal: two sines and a little noise. */
std::vector<std::vector<float>> Signal(uint32_t nChannels, uint32_t nFrames) {
  // Channel 0 is a 220 Hz sine at 0.5, channel 1 a 3100 Hz sine at 0.3 with the noise subtracted,
  // so the two channels differ; channels beyond the second stay zero.
  std::vector<std::vector<float>> channels(nChannels, std::vector<float>(nFrames));
  for (uint32_t i = 0; i < nFrames; ++i) {
    const double t = i / kRate;
    // The product wraps modulo 2^32, the cast reads it as signed, and dividing by 2^31 gives a
    // value in [-1, 1), scaled to at most 0.01; it depends only on i, so two calls give equal
    // vectors.
    const double noise = static_cast<int32_t>(i * 2654435761u) / 2147483648.0 * 0.01;
    channels[0][i] = static_cast<float>(0.5 * std::sin(6.2831853 * 220 * t) + noise);
    if (nChannels > 1)
      channels[1][i] = static_cast<float>(0.3 * std::sin(6.2831853 * 3100 * t) - noise);
  }
  return channels;
}

// All five values land at the same frame; the bypass parameter is left untouched, so it keeps
// whatever value it already had.
void AddSettings(EventList& events, uint32_t time, const Settings& s) {
  events.AddParamValue(time, kAmountId, s.amount);
  events.AddParamValue(time, kAreaId, s.area);
  events.AddParamValue(time, kMixId, s.mix);
  events.AddParamValue(time, kVolumeId, s.volume);
  events.AddParamValue(time, kEngageId, s.engage);
}

/** Renders `in` through `plug` in blocks of `block` frames; `events` go with the first block. */
std::vector<std::vector<float>> RenderClap(ClapInstance& plug,
                                           const std::vector<std::vector<float>>& in,
                                           uint32_t block, EventList& events) {
  // Every channel of `in` must be non-empty and as long as channel 0, which sets the frame count.
  const auto nChannels = static_cast<uint32_t>(in.size());
  const auto nFrames = static_cast<uint32_t>(in[0].size());
  // Prefilled with -9 so a frame the plug-in never writes cannot match an expected output, which
  // stays within the signal's small range.
  std::vector<std::vector<float>> out(nChannels, std::vector<float>(nFrames, -9.f));
  EventList none;
  for (uint32_t start = 0; start < nFrames; start += block) {
    // The last block takes what is left: 4800 frames in blocks of 256 are 18 full blocks (4608
    // frames) and one of 192.
    const uint32_t n = std::min(block, nFrames - start);
    std::vector<const float*> inPtrs;
    std::vector<float*> outPtrs;
    for (uint32_t ch = 0; ch < nChannels; ++ch) {
      inPtrs.push_back(in[ch].data() + start);
      outPtrs.push_back(out[ch].data() + start);
    }
    // Only the first block gets `events`, so their times count from frame 0 of the signal; an
    // event later than the first block's end needs a block at least that long, which is why the
    // mid-block test passes the whole signal as one block.
    EXPECT_EQ(
        plug.Process(inPtrs.data(), outPtrs.data(), nChannels, n, start == 0 ? &events : &none),
        CLAP_PROCESS_CONTINUE);
  }
  return out;
}

// EXPECT rather than ASSERT, since a gtest ASSERT cannot return a value: a failure is recorded and
// the instance is still returned, activated for blocks of 1 to kMaxFrames frames.
std::unique_ptr<ClapInstance> Started(const char* id) {
  auto plug = std::make_unique<ClapInstance>(Library(), id);
  EXPECT_TRUE(plug->Ok());
  EXPECT_TRUE(plug->Activate(kRate, 1, kMaxFrames));
  EXPECT_TRUE(plug->StartProcessing());
  return plug;
}

/** Every test ends with no call on a wrong thread, in either direction. */
class ClapHost : public ::testing::Test {
protected:
  // Stops every test when the library failed to load, so test bodies can use Library() without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(Library().Ok()) << Library().Error(); }
  // Turns each thread violation the host recorded, in either direction, into a separate failure;
  // tests call it last for each instance they made.
  void Check(const ClapInstance& plug) {
    for (const std::string& line : plug.Violations())
      ADD_FAILURE() << line;
  }
};

} // namespace

TEST_F(ClapHost, TheFileExportsOnlyItsEntryAndListsBothPlugins) {
  // -D --defined-only -j prints just the names of the defined dynamic symbols, one per line, so
  // the output must be exactly the single entry name.
  const velmtest::ProcessResult nm =
      velmtest::RunProcess("/usr/bin/nm", {"-D", "--defined-only", "-j", VELM_CLAP_FILE});
  ASSERT_EQ(nm.exitCode, 0) << nm.err;
  EXPECT_EQ(nm.out, "clap_entry\n");

  // Order matters: index 0 must be the mono plug-in and index 1 the stereo one.
  const auto descriptors = Library().Descriptors();
  ASSERT_EQ(descriptors.size(), 2u);
  struct Expected {
    const char* id;
    const char* name;
    std::vector<std::string> features;
  };
  const Expected expected[] = {
      {kMonoId, "VELM Mono", {"audio-effect", "distortion", "mono"}},
      {kStereoId, "VELM Stereo", {"audio-effect", "distortion", "stereo"}},
  };
  for (size_t i = 0; i < 2; ++i) {
    const clap_plugin_descriptor& d = *descriptors[i];
    EXPECT_TRUE(clap_version_is_compatible(d.clap_version));
    EXPECT_STREQ(d.id, expected[i].id);
    EXPECT_STREQ(d.name, expected[i].name);
    EXPECT_STREQ(d.vendor, "Orvalen");
    EXPECT_STREQ(d.version, VELM_VERSION);
    std::vector<std::string> features;
    // The features array ends with a null pointer.
    for (const char* const* f = d.features; *f; ++f)
      features.emplace_back(*f);
    EXPECT_EQ(features, expected[i].features);
  }
  const clap_plugin_factory* factory = Library().Factory();
  // Index 2 is one past the two descriptors.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 2), nullptr);
}

TEST_F(ClapHost, PortsAndLatencyOfEachPlugin) {
  // The mono plug-in has one channel on each port, the stereo plug-in two.
  for (const auto& [id, channels] : {std::pair{kMonoId, 1u}, std::pair{kStereoId, 2u}}) {
    ClapInstance plug(Library(), id);
    ASSERT_TRUE(plug.Ok());
    const auto* ports = plug.Extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE(ports, nullptr);
    for (const bool input : {true, false}) {
      ASSERT_EQ(ports->count(plug.Plugin(), input), 1u);
      clap_audio_port_info info{};
      ASSERT_TRUE(ports->get(plug.Plugin(), 0, input, &info));
      EXPECT_EQ(info.channel_count, channels);
      // Only these two flags are masked in, so other flags the port sets do not affect the check.
      EXPECT_EQ(info.flags & (CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS),
                CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS);
      EXPECT_STREQ(info.port_type, channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO);
      // Index 1 is past the one port on each side.
      EXPECT_FALSE(ports->get(plug.Plugin(), 1, input, &info));
    }
    // Latency is queried after activation and must be zero.
    ASSERT_TRUE(plug.Activate(kRate, 1, kMaxFrames));
    const auto* latency = plug.Extension<clap_plugin_latency>(CLAP_EXT_LATENCY);
    ASSERT_NE(latency, nullptr);
    EXPECT_EQ(latency->get(plug.Plugin()), 0u);
    plug.Deactivate();
    Check(plug);
  }
}

TEST_F(ClapHost, ParametersWithIdsRangesFlagsAndTexts) {
  ClapInstance plug(Library(), kStereoId);
  ASSERT_TRUE(plug.Ok());
  const auto* params = plug.Extension<clap_plugin_params>(CLAP_EXT_PARAMS);
  ASSERT_NE(params, nullptr);
  struct Expected {
    clap_id id;
    const char* name;
    double min, max, def;
    bool stepped, bypass;
  };
  // Listed in get_info's index order, which must match ids 1 to 6; every value returned before any
  // change must be the default.
  const Expected expected[] = {
      {kAmountId, "Amount", 0, 10, 0, false, false},
      {kAreaId, "Area", 0, 100, 50, false, false},
      {kMixId, "Mix", 0, 100, 100, false, false},
      {kVolumeId, "Volume", -18, 18, 0, false, false},
      {kEngageId, "Engage", 0, 1, 1, true, false},
      {kBypassId, "Master Bypass", 0, 1, 0, true, true},
  };
  ASSERT_EQ(params->count(plug.Plugin()), std::size(expected));
  for (uint32_t i = 0; i < std::size(expected); ++i) {
    clap_param_info info{};
    ASSERT_TRUE(params->get_info(plug.Plugin(), i, &info));
    EXPECT_EQ(info.id, expected[i].id);
    EXPECT_STREQ(info.name, expected[i].name);
    EXPECT_EQ(info.min_value, expected[i].min);
    EXPECT_EQ(info.max_value, expected[i].max);
    EXPECT_EQ(info.default_value, expected[i].def);
    EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE) << info.name;
    EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, expected[i].stepped) << info.name;
    EXPECT_EQ((info.flags & CLAP_PARAM_IS_BYPASS) != 0, expected[i].bypass) << info.name;
    double value = -1;
    ASSERT_TRUE(params->get_value(plug.Plugin(), info.id, &value));
    EXPECT_EQ(value, expected[i].def) << info.name;
  }
  clap_param_info info{};
  // Index 6 is past the six parameters; ids 0, 7 and the others below are not any parameter's id.
  EXPECT_FALSE(params->get_info(plug.Plugin(), 6, &info));
  double value = 0;
  for (const clap_id unknown : {0u, 7u, 0x80000001u, CLAP_INVALID_ID})
    EXPECT_FALSE(params->get_value(plug.Plugin(), unknown, &value)) << unknown;

  // Text both ways: the text of a value reads back as the value.
  struct TextCase {
    clap_id id;
    double value;
    const char* text;
  };
  const TextCase texts[] = {
      {kAmountId, 7.5, "7.5"}, {kAreaId, 25, "25 %"}, {kVolumeId, -4.5, "-4.5 dB"},
      {kEngageId, 0, "Off"},   {kEngageId, 1, "On"},  {kBypassId, 1, "On"},
      {kBypassId, 0, "Off"},
  };
  for (const TextCase& c : texts) {
    char text[64] = "";
    ASSERT_TRUE(params->value_to_text(plug.Plugin(), c.id, c.value, text, sizeof text));
    // Only the start of the text is compared, so the plug-in may add more after the expected
    // characters.
    EXPECT_EQ(std::string(text).substr(0, std::strlen(c.text)), c.text) << c.id;
    double back = -99;
    ASSERT_TRUE(params->text_to_value(plug.Plugin(), c.id, text, &back)) << text;
    // Exact equality: the text must carry the value without rounding it.
    EXPECT_EQ(back, c.value) << text;
  }
  double parsed = 0;
  EXPECT_TRUE(params->text_to_value(plug.Plugin(), kEngageId, "on", &parsed));
  EXPECT_EQ(parsed, 1.0);
  EXPECT_TRUE(params->text_to_value(plug.Plugin(), kAmountId, "25", &parsed));
  // 25 is above Amount's maximum of 10, so it comes back as 10.
  EXPECT_EQ(parsed, 10.0); // constrained to the range
  EXPECT_FALSE(params->text_to_value(plug.Plugin(), kAmountId, "loud", &parsed));
  EXPECT_FALSE(params->text_to_value(plug.Plugin(), 9, "1", &parsed));
  // A two-byte buffer: value_to_text still succeeds and must cut the text to one character plus
  // the terminator.
  char tiny[2] = "";
  EXPECT_TRUE(params->value_to_text(plug.Plugin(), kVolumeId, -4.5, tiny, sizeof tiny));
  EXPECT_EQ(tiny[1], '\0');
  Check(plug);
}

TEST_F(ClapHost, EventsAtFrameZeroRenderLikeVelmRender) {
  const TempDir dir;
  for (const uint32_t nChannels : {1u, 2u}) {
    const auto in = Signal(nChannels, 4800);
    // Interleaved as WriteAudio takes it: channel ch of frame i sits at i * nChannels + ch, the
    // same layout the comparison below reads.
    velmtest::AudioData file{
        static_cast<int>(kRate), static_cast<int>(nChannels), SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}};
    for (size_t i = 0; i < in[0].size(); ++i)
      for (uint32_t ch = 0; ch < nChannels; ++ch)
        file.samples.push_back(in[ch][i]);
    ASSERT_TRUE(velmtest::WriteAudio(dir / "in.wav", file));
    // The flags spell kDriven's values for the CLI; engage 1.0 goes with --bypass 1.
    const velmtest::ProcessResult run =
        velmtest::Velm({"render", dir / "in.wav", dir / "out.wav", "--quiet", "--amount", "7.5",
                        "--area", "25", "--mix", "75", "--volume", "-4.5", "--bypass", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    velmtest::AudioData expected;
    ASSERT_TRUE(velmtest::ReadAudio(dir / "out.wav", expected));

    auto plug = Started(nChannels == 1 ? kMonoId : kStereoId);
    EventList events;
    AddSettings(events, 0, kDriven);
    const auto out = RenderClap(*plug, in, 256, events);
    // Exact float equality, frame by frame, with no tolerance.
    for (size_t i = 0; i < in[0].size(); ++i)
      for (uint32_t ch = 0; ch < nChannels; ++ch)
        ASSERT_EQ(out[ch][i], expected.samples[i * nChannels + ch])
            << "channel " << ch << " frame " << i << " of " << nChannels;
    plug->StopProcessing();
    plug->Deactivate();
    Check(*plug);
  }
}

TEST_F(ClapHost, AMidBlockEventTakesEffectAtItsFrame) {
  // kFrames is longer than kMaxFrames, so the one process call below is a block longer than the
  // one given at activation.
  constexpr uint32_t kFrames = 1800, kChange = 1000;
  constexpr double kNewAmount = 2.5;
  const auto in = Signal(2, kFrames);

  // The other host interface's module with the change between two render calls.
  TestInstance module(2, static_cast<float>(kRate));
  // Normalized to 0..1 as the other interface takes them: 0.75, 0.25, 0.75 and 0.375; engage keeps
  // the module's own value.
  module.Set("1", kDriven.amount / 10);
  module.Set("2", kDriven.area / 100);
  module.Set("3", kDriven.mix / 100);
  module.Set("4", (kDriven.volume + 18) / 36);
  std::vector<std::vector<float>> expected(2, std::vector<float>(kFrames));
  // In calls of at most 512 frames, as velm render makes them: no call resets the instance.
  auto renderModule = [&](uint32_t start, uint32_t end) {
    // 0..1000 runs as calls of 512 and 488 frames, then 1000..1800 as 512 and 288.
    for (uint32_t at = start; at < end; at += 512) {
      const float* inPtrs[] = {in[0].data() + at, in[1].data() + at};
      float* outPtrs[] = {expected[0].data() + at, expected[1].data() + at};
      module.Render(inPtrs, outPtrs, static_cast<int>(std::min(512u, end - at)));
    }
  };
  renderModule(0, kChange);
  module.Set("1", kNewAmount / 10);
  renderModule(kChange, kFrames);

  // One process call with the change at frame kChange, and one with it a frame late.
  std::vector<std::vector<float>> atFrame, late;
  // Two fresh instances: the change at frame 1000, then at 1001.
  for (const uint32_t when : {kChange, kChange + 1}) {
    auto plug = Started(kStereoId);
    EventList events;
    AddSettings(events, 0, kDriven);
    events.AddParamValue(when, kAmountId, kNewAmount);
    (when == kChange ? atFrame : late) = RenderClap(*plug, in, kFrames, events);
    EXPECT_EQ(plug->ParamValue(kAmountId), kNewAmount);
    Check(*plug);
  }
  EXPECT_EQ(atFrame, expected);
  // Frame 999 comes before either change, so the late run still matches there; by frame 1001 the
  // one-frame shift must show, proving the timing is checked to the frame.
  EXPECT_EQ(late[0][kChange - 1], expected[0][kChange - 1]);
  EXPECT_NE(late[0][kChange + 1], expected[0][kChange + 1]);
}

// Two instances, so the 32-bit render cannot change the state the 64-bit render starts from.
TEST_F(ClapHost, SixtyFourBitBuffersGiveTheSameSamples) {
  constexpr uint32_t kFrames = 2000;
  const auto in = Signal(2, kFrames);
  auto plug32 = Started(kStereoId);
  auto plug64 = Started(kStereoId);
  EventList events;
  AddSettings(events, 0, kDriven);
  const auto out32 = RenderClap(*plug32, in, kFrames, events);

  std::vector<std::vector<double>> in64(2), out64(2, std::vector<double>(kFrames));
  // Widening float to double is exact, so both instances get the same input values.
  for (int ch = 0; ch < 2; ++ch)
    in64[ch].assign(in[ch].begin(), in[ch].end());
  const double* inPtrs[] = {in64[0].data(), in64[1].data()};
  double* outPtrs[] = {out64[0].data(), out64[1].data()};
  ASSERT_EQ(plug64->Process64(inPtrs, outPtrs, 2, kFrames, &events), CLAP_PROCESS_CONTINUE);
  for (int ch = 0; ch < 2; ++ch)
    for (uint32_t i = 0; i < kFrames; ++i)
      ASSERT_EQ(static_cast<float>(out64[ch][i]), out32[ch][i]) << ch << " " << i;
  Check(*plug32);
  Check(*plug64);
}

TEST_F(ClapHost, TheHostsBypassPassesTheInputThrough) {
  const auto in = Signal(2, 3000);
  auto plug = Started(kStereoId);
  EventList events;
  AddSettings(events, 0, kDriven);
  // Bypass comes in the same list as the settings, at the same frame.
  events.AddParamValue(0, kBypassId, 1.0);
  // Exact equality: the input passes through unchanged.
  EXPECT_EQ(RenderClap(*plug, in, 512, events), in);
  EXPECT_EQ(plug->ParamValue(kBypassId), 1.0);
  // Bypass leaves the other parameters' values as they were set.
  EXPECT_EQ(plug->ParamValue(kAmountId), kDriven.amount);
  Check(*plug);
}

TEST_F(ClapHost, StateRoundTripsThroughTrickleStreamsIntoANewInstance) {
  ClapInstance first(Library(), kStereoId);
  ASSERT_TRUE(first.Ok());
  // Not processing: the values come through flush.
  EventList events, out;
  AddSettings(events, 0, {3.5, 62.5, 37.5, 6.25, 0.0});
  first.Flush(events, out);
  EXPECT_EQ(first.ParamValue(kVolumeId), 6.25);

  const std::vector<uint8_t> bytes = first.SaveState(3);
  // 40 bytes are five 8-byte doubles in id order 1 to 5; the bypass parameter is not stored.
  ASSERT_EQ(bytes.size(), 40u);
  const double stored[] = {3.5, 62.5, 37.5, 6.25, 0.0};
  EXPECT_EQ(std::memcmp(bytes.data(), stored, sizeof stored), 0); // little-endian doubles

  ClapInstance second(Library(), kStereoId);
  ASSERT_TRUE(second.Ok());
  ASSERT_TRUE(second.Activate(kRate, 1, kMaxFrames)); // restored after activation, as hosts do
  ASSERT_TRUE(second.LoadState(bytes, 7));
  // stored[id - 1] because the ids start at 1.
  for (clap_id id = kAmountId; id <= kEngageId; ++id)
    EXPECT_EQ(second.ParamValue(id), stored[id - 1]) << id;

  // A state that is no state changes nothing.
  EXPECT_FALSE(second.LoadState({}));
  // Neither an empty state nor 100000 zero bytes loads, and the area value from the earlier load
  // remains.
  EXPECT_FALSE(second.LoadState(std::vector<uint8_t>(100000, 0)));
  EXPECT_EQ(second.ParamValue(kAreaId), 62.5);
  Check(first);
  Check(second);
}

TEST_F(ClapHost, ARestoredStateRendersFromItsFirstFrame) {
  const auto in = Signal(2, 2048);
  // The reference renders with kDriven, so its saved state holds those values.
  auto reference = Started(kStereoId);
  EventList events;
  AddSettings(events, 0, kDriven);
  const auto expected = RenderClap(*reference, in, 256, events);

  ClapInstance restored(Library(), kStereoId);
  ASSERT_TRUE(restored.Activate(kRate, 1, kMaxFrames));
  ASSERT_TRUE(restored.LoadState(reference->SaveState()));
  ASSERT_TRUE(restored.StartProcessing());
  EventList none;
  // No events: every value comes from the restored state, and it must match the reference from
  // frame 0 on.
  EXPECT_EQ(RenderClap(restored, in, 256, none), expected);
  Check(restored);
}

TEST_F(ClapHost, NothingRunsBeforeInitOrOutsideActivation) {
  const clap_plugin_factory* factory = Library().Factory();
  // A null host is refused.
  EXPECT_EQ(factory->create_plugin(factory, nullptr, kStereoId), nullptr);
  // The id is not one of the two descriptors, so no instance is made.
  ClapInstance unknown(Library(), "example.orvalen.velm.quad");
  EXPECT_FALSE(unknown.Ok());

  ClapInstance plug(Library(), kStereoId);
  ASSERT_TRUE(plug.Ok());
  // A sample rate of zero is refused, and so is a minimum block of 64 above a maximum of 32.
  EXPECT_FALSE(plug.Activate(0.0, 1, kMaxFrames));
  EXPECT_FALSE(plug.Activate(kRate, 64, 32));
  EXPECT_FALSE(plug.StartProcessing()); // not active
  float sample = 0.f;
  float* channel[] = {&sample, &sample};
  // One sample serves as input and output of both channels; the call is made without activation
  // and must return an error.
  EXPECT_EQ(plug.Process(channel, channel, 2, 1, nullptr), CLAP_PROCESS_ERROR);
  Check(plug);
}

// --- Factory presets: listed through preset discovery, loaded through clap.preset-load ---

TEST_F(ClapHost, PresetDiscoveryListsEveryFactoryPresetForBothPlugins) {
  // The current and the compat factory ids must each produce the same index.
  for (const char* factoryId :
       {CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT}) {
    SCOPED_TRACE(factoryId);
    const claphost::PresetIndex index = claphost::IndexPresets(Library(), factoryId);
    // gtest streams the message only when the check fails, so front() is called only when errors
    // is non-empty.
    EXPECT_TRUE(index.errors.empty()) << index.errors.front();
    ASSERT_EQ(index.providers.size(), 1u);
    ASSERT_EQ(index.locations.size(), 1u);
    EXPECT_EQ(index.locations[0].kind, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
    EXPECT_FALSE(index.locations[0].hasPath);
    EXPECT_EQ(index.locations[0].flags, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    // One entry per factory preset, in the same order as kFactoryPresets.
    ASSERT_EQ(index.presets.size(), std::size(plugid::kFactoryPresets));
    for (size_t i = 0; i < index.presets.size(); ++i) {
      const claphost::IndexedPreset& preset = index.presets[i];
      EXPECT_EQ(preset.name, plugid::kFactoryPresets[i].name);
      EXPECT_EQ(preset.loadKey, plugid::kFactoryPresets[i].symbol);
      // Each preset names both plug-ins, each with the "clap:" prefix.
      EXPECT_EQ(preset.pluginIds, (std::vector<std::string>{std::string("clap:") + kMonoId,
                                                            std::string("clap:") + kStereoId}));
      EXPECT_EQ(preset.flags, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    }
  }
  // An unknown factory id gives nullptr.
  EXPECT_EQ(Library().Entry()->get_factory("clap.preset-discovery-factory/9"), nullptr);
}

TEST_F(ClapHost, LoadingAPresetSetsItsValuesAndRendersLikeThoseParameters) {
  const auto in = Signal(2, 2048);
  // Each preset gets a fresh, activated instance, so no earlier load affects its values.
  for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
    SCOPED_TRACE(preset.name);
    ClapInstance loaded(Library(), kStereoId);
    ASSERT_TRUE(loaded.Ok());
    ASSERT_TRUE(loaded.Activate(kRate, 1, kMaxFrames));
    // A preset inside the plug-in takes no location path; its load key is the preset's symbol.
    ASSERT_TRUE(loaded.LoadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, preset.symbol));
    for (clap_id id = kAmountId; id <= kEngageId; ++id)
      EXPECT_EQ(loaded.ParamValue(id), preset.values[id - kAmountId]) << "parameter " << id;
    // The host gets exactly one report, "loaded|" followed by the symbol.
    EXPECT_EQ(loaded.PresetReports(),
              std::vector<std::string>{std::string("loaded|") + preset.symbol});
    // One load asks the host for one rescan of parameter values.
    EXPECT_EQ(loaded.ValueRescans(), 1);
    ASSERT_TRUE(loaded.StartProcessing());
    EventList none;
    // No events: the render uses only the preset's values.
    const auto fromPreset = RenderClap(loaded, in, 256, none);

    auto reference = Started(kStereoId);
    EventList events;
    const auto& v = preset.values;
    // values[0] to values[4] are amount, area, mix, volume and engage, in id order.
    AddSettings(events, 0, {v[0], v[1], v[2], v[3], v[4]});
    EXPECT_EQ(fromPreset, RenderClap(*reference, in, 256, events));
    Check(loaded);
    Check(*reference);
  }
}

TEST_F(ClapHost, AnUnknownPresetChangesNothingAndIsReported) {
  ClapInstance plug(Library(), kMonoId);
  ASSERT_TRUE(plug.Ok());
  // Assumes kFactoryPresets has at least one entry.
  const plugid::FactoryPreset& some = plugid::kFactoryPresets[0];
  struct Case {
    uint32_t kind;
    const char* location;
    const char* key;
  };
  // An unknown key, a null key, a file location, and a plug-in location given a path: each must
  // fail.
  for (const Case& c : {Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "no-such-preset"},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/x", some.symbol},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "/tmp/x", some.symbol}})
    EXPECT_FALSE(plug.LoadPreset(c.kind, c.location, c.key)) << (c.key ? c.key : "null");
  // Each failed load gives one report, four in all.
  EXPECT_EQ(plug.PresetReports().size(), 4u);
  for (const std::string& report : plug.PresetReports())
    EXPECT_EQ(report.rfind("error|", 0), 0u) << report;
  EXPECT_EQ(plug.ValueRescans(), 0);
  // No failed load touched the values: amount still holds its default.
  EXPECT_EQ(plug.ParamValue(kAmountId), 0.0); // the default
  // The mono plug-in takes the same presets.
  EXPECT_TRUE(plug.LoadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, some.symbol));
  // After four failures, a valid key still loads on the mono instance.
  EXPECT_EQ(plug.ParamValue(kAmountId), some.values[0]);
  Check(plug);
}
