// The render callback through the module boundary (dlopen, float buffers, the host's render
// context) against VELM::ProcessBlock called directly on double buffers: 512-frame stereo blocks
// at 48 kHz with the same settings and signal. Both report time per stereo frame; the
// difference is the host binding's cost (conversions, stem-format queries, the bypass read).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ModuleInstance.h"
#include "VELM.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr double kSampleRate = 48000.0; // Hz
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.25;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Settings of both sides, in plain values: Amount, Area, Mix, Volume, Bypass.
constexpr double kSettings[] = {5.0, 60.0, 100.0, 0.0, 1.0};
constexpr const char* kSettingTexts[] = {"5", "60", "100", "0", "1"};

template <typename T>
struct StereoBlock {
  std::vector<T> inL, inR, outL, outR;
  T* in[2];
  T* out[2];
  StereoBlock() : inL(kBlockFrames), inR(kBlockFrames), outL(kBlockFrames), outR(kBlockFrames) {
    for (int i = 0; i < kBlockFrames; ++i) {
      inL[i] = static_cast<T>(kToneAmplitude * std::sin(kTwoPi * kToneHz * i / kSampleRate));
      inR[i] = static_cast<T>(kToneAmplitude * std::cos(kTwoPi * kToneHz * i / kSampleRate));
    }
    in[0] = inL.data();
    in[1] = inR.data();
    out[0] = outL.data();
    out[1] = outR.data();
  }
};

void ReportPerFrame(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kBlockFrames);
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlockFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderThroughModule(benchmark::State& state) {
  hostkit::ModuleInstance host(VELM_MODULE_PATH);
  std::string error;
  if (!host.Open(kSampleRate, 2, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i)
    host.SetParamFromText(i, kSettingTexts[i], error);
  StereoBlock<float> block;
  for (auto _ : state) {
    host.Render(block.in, block.out, kBlockFrames);
    benchmark::DoNotOptimize(block.outL.data());
    benchmark::ClobberMemory();
  }
  ReportPerFrame(state);
}
BENCHMARK(BM_RenderThroughModule);

void BM_ProcessBlockDirect(benchmark::State& state) {
  auto plug = std::make_unique<VELM>(iplug::InstanceInfo{});
  plug->SetSampleRate(kSampleRate);
  for (int i = 0; i < kNumParams; ++i) {
    plug->GetParam(i)->Set(kSettings[i]);
    plug->OnParamChange(i);
  }
  plug->OnReset();
  StereoBlock<double> block;
  for (auto _ : state) {
    plug->ProcessBlock(block.in, block.out, kBlockFrames);
    benchmark::DoNotOptimize(block.outL.data());
    benchmark::ClobberMemory();
  }
  ReportPerFrame(state);
}
BENCHMARK(BM_ProcessBlockDirect);

} // namespace
