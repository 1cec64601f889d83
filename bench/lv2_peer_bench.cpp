// LV2 plug-ins side by side in one host process (lilv): VELM Stereo and peers from other makers,
// each instantiated with the features it requires and every port connected, fed stereo pink
// noise at 48 kHz in blocks of 64 and 1024 frames. Only run() is timed (plus the two pointer
// stores that connect the inputs to the next stretch of noise, as a host does every cycle).
// A mono plug-in runs as two instances, one per channel, as hosts do on a stereo track. Each
// case reports time per stereo frame ("per_stereo_frame"). Beside them, VELM's bare block
// processing on the same signal and settings: the difference is the LV2 binding's own cost.
// A peer that is not installed is left out with a message on stderr.

#include <benchmark/benchmark.h>

#include <lilv/lilv.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FlushDenormals.h"
#include "Lv2BenchHost.h"
#include "PlugIdentity.h"
#include "VELM.h"
#include "WorkloadSignals.h"

namespace {

using namespace velmbench;

constexpr int kBlockSizes[] = {64, 1024};
constexpr double kWarmUpSeconds = 0.5; // smoothed controls settle before timing

// VELM's settings, plain values.
constexpr double kAmountValue = 5.0;
constexpr double kAreaPercent = 50.0;
constexpr double kMixPercent = 100.0;

constexpr int kStereoVariant = 1;
static_assert(plugid::kVariants[kStereoVariant].nChannels == 2);

struct Peer {
  const char* key;  // benchmark name part
  const char* name; // table row
  const char* uri;
  std::map<std::string, float> settings; // control inputs by symbol; the rest at defaults
};

// Each peer with comparable processing enabled: four EQ bands at +6, -4, +3 and -3 dB, or an
// exciter with its harmonics turned up.
const std::vector<Peer>& Peers() {
  static const std::vector<Peer> peers = {
      {"velm",
       "VELM Stereo",
       plugid::kVariants[kStereoVariant].lv2URI,
       {{"amount", kAmountValue}, {"area", kAreaPercent}, {"mix", kMixPercent}}},
      {"calf_exciter",
       "Calf Exciter",
       "http://calf.sourceforge.net/plugins/Exciter",
       {{"amount", 3.0f}, {"drive", 8.5f}}},
      {"x42_fil4",
       "x42 fil4 stereo EQ",
       "http://gareus.org/oss/lv2/fil4#stereo",
       {{"enable", 1.0f}, {"gain1", 6.0f}, {"gain2", -4.0f}, {"gain3", 3.0f}, {"gain4", -3.0f}}},
      // Four Bell bands (type 1) in IIR mode (the default), linear gains; analysis off.
      {"lsp_para_eq",
       "LSP Para EQ x16 stereo",
       "http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo",
       {{"enabled", 1.0f},
        {"mode", 0.0f},
        {"ft_0", 1.0f},
        {"f_0", 160.0f},
        {"g_0", 2.0f},
        {"ft_1", 1.0f},
        {"f_1", 400.0f},
        {"g_1", 0.63f},
        {"ft_2", 1.0f},
        {"f_2", 1250.0f},
        {"g_2", 1.41f},
        {"ft_3", 1.0f},
        {"f_3", 2500.0f},
        {"g_3", 0.71f}}},
      // A mono four-band EQ: two instances.
      {"zam_eq2",
       "ZamEQ2 (2 x mono)",
       "urn:zamaudio:ZamEQ2",
       {{"boost1", 6.0f}, {"boost2", -4.0f}, {"boostl", 3.0f}, {"boosth", -3.0f}}},
  };
  return peers;
}

/** The lilv world, loaded once: LV2_PATH, or the build's bundle before the system's. */
struct World {
  LilvWorld* world = lilv_world_new();
  UridMap urids;
  World() {
    setenv("LV2_PATH", VELM_LV2_DIR ":/usr/lib/lv2:/usr/local/lib/lv2", 0);
    lilv_world_load_all(world);
  }
  ~World() { lilv_world_free(world); }
  const LilvPlugin* Find(const char* uri) const {
    LilvNode* node = lilv_new_uri(world, uri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
    lilv_node_free(node);
    return plugin;
  }
};

World& TheWorld() {
  static World world;
  return world;
}

/** The pink noise of record, one vector per channel, as the host's float samples. */
const std::vector<float>& PinkFloat(int channel) {
  static const std::vector<float> channels[2] = {[] {
                                                   const auto d = PinkNoise(0);
                                                   return std::vector<float>(d.begin(), d.end());
                                                 }(),
                                                 [] {
                                                   const auto d = PinkNoise(1);
                                                   return std::vector<float>(d.begin(), d.end());
                                                 }()};
  return channels[channel];
}

// Runs `cycle` (one block) for the warm-up, then once per timed iteration; reports the time per
// stereo frame.
template <typename Cycle>
void TimeCycles(benchmark::State& state, int blockFrames, const char* label, void* output,
                Cycle& cycle) {
  for (int n = static_cast<int>(kWarmUpSeconds * kWorkloadRate / blockFrames); n > 0; --n)
    cycle();
  for (auto _ : state) {
    cycle();
    benchmark::DoNotOptimize(output);
    benchmark::ClobberMemory();
  }
  state.counters["per_stereo_frame"] = benchmark::Counter(
      blockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(label);
}

void RunLv2(benchmark::State& state, const Peer& peer, int blockFrames) {
  World& world = TheWorld();
  const LilvPlugin* plugin = world.Find(peer.uri);
  // One stereo instance, or one mono instance per channel.
  std::vector<std::unique_ptr<Lv2Instance>> instances;
  instances.push_back(std::make_unique<Lv2Instance>(world.world, plugin, kWorkloadRate, blockFrames,
                                                    world.urids, peer.settings));
  if (instances[0]->Error().empty() && instances[0]->NAudioIns() == 1 &&
      instances[0]->NAudioOuts() == 1)
    instances.push_back(std::make_unique<Lv2Instance>(world.world, plugin, kWorkloadRate,
                                                      blockFrames, world.urids, peer.settings));
  for (const auto& instance : instances) {
    if (!instance->Error().empty()) {
      state.SkipWithError(instance->Error().c_str());
      return;
    }
    if (instance->NAudioIns() * instances.size() != 2 ||
        instance->NAudioOuts() * instances.size() != 2) {
      state.SkipWithError("neither stereo nor mono audio ports");
      return;
    }
  }
  std::vector<float> out[2] = {std::vector<float>(blockFrames), std::vector<float>(blockFrames)};
  const size_t perInstance = instances[0]->NAudioIns();
  for (int ch = 0; ch < 2; ++ch)
    instances[ch / perInstance]->ConnectAudioOut(ch % perInstance, out[ch].data());

  // Which instance and port each channel's input is, and its noise, looked up before timing.
  Lv2Instance* inputOf[2];
  size_t portOf[2];
  const float* noise[2];
  for (int ch = 0; ch < 2; ++ch) {
    inputOf[ch] = instances[ch / perInstance].get();
    portOf[ch] = ch % perInstance;
    noise[ch] = PinkFloat(ch).data();
  }
  int position = 0;
  auto cycle = [&] {
    if (position + blockFrames > kWorkloadFrames) position = 0;
    for (int ch = 0; ch < 2; ++ch)
      inputOf[ch]->ConnectAudioIn(portOf[ch], noise[ch] + position);
    for (const auto& instance : instances)
      instance->Run(static_cast<uint32_t>(blockFrames));
    position += blockFrames;
  };
  TimeCycles(state, blockFrames, peer.name, out[0].data(), cycle);
}

// VELM's ProcessBlock on the same signal as doubles, under the processing mode per block as the
// framework's entry sets it: the audio path without any plug-in format around it.
void RunBare(benchmark::State& state, int blockFrames) {
  auto plug = std::make_unique<VELM>(iplug::InstanceInfo{});
  plug->SetSampleRate(kWorkloadRate);
  const std::pair<int, double> settings[] = {
      {kAmount, kAmountValue}, {kArea, kAreaPercent}, {kMix, kMixPercent}};
  for (const auto& [param, value] : settings) {
    plug->GetParam(param)->Set(value);
    plug->OnParamChange(param);
  }
  plug->OnReset();
  const std::vector<double> in[2] = {PinkNoise(0), PinkNoise(1)};
  std::vector<double> out[2] = {std::vector<double>(blockFrames), std::vector<double>(blockFrames)};
  int position = 0;
  auto cycle = [&] {
    if (position + blockFrames > kWorkloadFrames) position = 0;
    double* inPtrs[2] = {const_cast<double*>(in[0].data()) + position,
                         const_cast<double*>(in[1].data()) + position};
    double* outPtrs[2] = {out[0].data(), out[1].data()};
    {
      const dsp::ScopedFlushDenormals flush;
      plug->ProcessBlock(inPtrs, outPtrs, blockFrames);
    }
    position += blockFrames;
  };
  TimeCycles(state, blockFrames, "VELM bare ProcessBlock", out[0].data(), cycle);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const Peer& peer : Peers()) {
    if (!TheWorld().Find(peer.uri)) {
      std::fprintf(stderr, "velm_lv2_bench: %s (%s) is not installed: skipped\n", peer.name,
                   peer.uri);
      continue;
    }
    for (int block : kBlockSizes)
      benchmark::RegisterBenchmark(
          ("LV2/" + std::string(peer.key) + "/" + std::to_string(block)).c_str(),
          [&peer, block](benchmark::State& s) { RunLv2(s, peer, block); });
  }
  for (int block : kBlockSizes)
    benchmark::RegisterBenchmark(("Bare/velm/" + std::to_string(block)).c_str(),
                                 [block](benchmark::State& s) { RunBare(s, block); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
