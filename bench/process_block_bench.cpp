// VELM::ProcessBlock on 512-frame stereo blocks at 48 kHz. Reports time per stereo frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "VELM.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr double kSampleRate = 48000.0; // Hz
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.25;
constexpr double kTwoPi = 6.283185307179586;

// Amount values the gliding case alternates between, block by block: the drive smoother
// (time constant 38 frames) is still moving at the end of every 512-frame block.
constexpr double kGlideAmountLow = 2.0;
constexpr double kGlideAmountHigh = 8.0;
constexpr double kSettledAmount = 5.0;
constexpr double kAreaPercent = 60.0;

struct Rig {
  std::unique_ptr<VELM> plug = std::make_unique<VELM>(iplug::InstanceInfo{});
  std::vector<double> inL, inR, outL, outR;
  double* in[2];
  double* out[2];

  Rig() : inL(kBlockFrames), inR(kBlockFrames), outL(kBlockFrames), outR(kBlockFrames) {
    for (int i = 0; i < kBlockFrames; ++i) {
      inL[i] = kToneAmplitude * std::sin(kTwoPi * kToneHz * i / kSampleRate);
      inR[i] = kToneAmplitude * std::cos(kTwoPi * kToneHz * i / kSampleRate);
    }
    in[0] = inL.data();
    in[1] = inR.data();
    out[0] = outL.data();
    out[1] = outR.data();
    plug->SetSampleRate(kSampleRate);
    plug->GetParam(kArea)->Set(kAreaPercent);
    plug->OnParamChange(kArea);
    plug->OnReset();
  }

  void SetAmount(double amount) {
    plug->GetParam(kAmount)->Set(amount);
    plug->OnParamChange(kAmount);
  }

  void Process() {
    plug->ProcessBlock(in, out, kBlockFrames);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
  }
};

void SetPerFrameCounter(benchmark::State& state) {
  state.counters["per_stereo_frame"] = benchmark::Counter(
      kBlockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ProcessBlockDriveGliding(benchmark::State& state) {
  Rig rig;
  bool high = false;
  for (auto _ : state) {
    high = !high;
    rig.SetAmount(high ? kGlideAmountHigh : kGlideAmountLow);
    rig.Process();
  }
  SetPerFrameCounter(state);
}
BENCHMARK(BM_ProcessBlockDriveGliding);

void BM_ProcessBlockDriveSettled(benchmark::State& state) {
  Rig rig;
  rig.SetAmount(kSettledAmount);
  rig.plug->OnReset(); // the drive snaps to its target
  for (auto _ : state)
    rig.Process();
  SetPerFrameCounter(state);
}
BENCHMARK(BM_ProcessBlockDriveSettled);

} // namespace
