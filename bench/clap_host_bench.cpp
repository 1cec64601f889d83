// VELM's CLAP against a peer's CLAP (zam-plugins' ZamTube, a tube saturation) in the same host:
// stereo 512-frame blocks through process() on the host's audio thread, the plug-in's first
// parameter moved by an event at frame 0 of every 16th block as automation would. Items per
// second are frames.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ClapTestHost.h"
#include "api/ClapAudioPorts.h"

namespace {

constexpr uint32_t kBlock = 512;
constexpr uint32_t kAutomationEvery = 16; // blocks
constexpr double kRate = 48000.0;
constexpr char kPeerFile[] = "/usr/lib/clap/ZamTube.clap";

// Loads the library, instantiates descriptor `variant`, activates it for blocks of 1 to kBlock
// frames, then runs the timing loop on the host's audio thread; teardown stops processing before
// deactivating.
void RunClap(benchmark::State& state, const char* file, int variant) {
  claphost::ClapLibrary library(file);
  if (!library.Ok()) {
    state.SkipWithError((std::string(file) + ": " + library.Error()).c_str());
    return;
  }
  const auto descriptors = library.Descriptors();
  // at() throws if the library holds fewer than variant + 1 descriptors.
  const clap_plugin_descriptor* d = descriptors.at(static_cast<size_t>(variant));
  claphost::ClapInstance plug(library, d->id);
  const auto* ports =
      plug.Ok() ? plug.Extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS) : nullptr;
  clap_audio_port_info info{};
  // Short-circuit order matters: port info is queried only on an instance that is Ok, and
  // activation only once port 0 exists.
  if (!ports || !ports->get(plug.Plugin(), 0, true, &info) || !plug.Activate(kRate, 1, kBlock) ||
      !plug.StartProcessing()) {
    state.SkipWithError("the plug-in does not start");
    return;
  }
  // Input and output buffers both take the channel count of input port 0.
  const uint32_t nChannels = info.channel_count;
  const auto* params = plug.Extension<clap_plugin_params>(CLAP_EXT_PARAMS);
  clap_param_info first{};
  // Automation runs only when the plug-in has a parameter at index 0.
  const bool automate = params && params->get_info(plug.Plugin(), 0, &first);

  std::vector<std::vector<float>> in(nChannels, std::vector<float>(kBlock)),
      out(nChannels, std::vector<float>(kBlock));
  // A 0.5-amplitude sine stepping 0.05 rad per frame, offset by 1 rad per channel.
  for (uint32_t ch = 0; ch < nChannels; ++ch)
    for (uint32_t i = 0; i < kBlock; ++i)
      in[ch][i] = static_cast<float>(0.5 * std::sin(0.05 * i + ch));
  std::vector<const float*> inPtrs;
  std::vector<float*> outPtrs;
  for (uint32_t ch = 0; ch < nChannels; ++ch) {
    inPtrs.push_back(in[ch].data());
    outPtrs.push_back(out[ch].data());
  }
  // Two moves, to 30 % and 70 % of the first parameter's range: for a range of 0 to 10 they set 3
  // and 7.
  claphost::EventList none, moves[2];
  for (int i = 0; i < 2 && automate; ++i)
    moves[i].AddParamValue(0, first.id,
                           i == 0 ? first.min_value + 0.3 * (first.max_value - first.min_value)
                                  : first.min_value + 0.7 * (first.max_value - first.min_value));
  uint64_t blocks = 0;
  plug.RunOnAudioThread([&] {
    for (auto _ : state) {
      // Blocks 0, 16, 32 and 48 get moves[0], moves[1], moves[0] and moves[1]; every other block
      // gets the empty list.
      claphost::EventList* events =
          blocks % kAutomationEvery == 0 ? &moves[(blocks / kAutomationEvery) % 2] : &none;
      plug.Process(inPtrs.data(), outPtrs.data(), nChannels, kBlock, events);
      ++blocks;
      benchmark::DoNotOptimize(out[0][kBlock - 1]);
    }
  });
  // Counted inside the lambda, so items are frames processed on the audio thread.
  state.SetItemsProcessed(static_cast<int64_t>(blocks * kBlock));
  state.SetLabel(std::string(d->name) + ", " + std::to_string(nChannels) + " ch");
  plug.StopProcessing();
  plug.Deactivate();
}

void BM_ClapVelmStereo(benchmark::State& state) {
  RunClap(state, VELM_CLAP_FILE, 1);
}
void BM_ClapPeer(benchmark::State& state) {
  RunClap(state, kPeerFile, 0);
}
// Real time, since process() runs on another thread than the benchmark's.
BENCHMARK(BM_ClapVelmStereo)->UseRealTime();
BENCHMARK(BM_ClapPeer)->UseRealTime();

} // namespace
