// VELM's audio path through the framework's processing entry, 512-frame stereo blocks at
// 48 kHz, on the instruction-set variant the processor selects. Reports time per stereo frame
// ("per_stereo_frame") for settled controls, a gliding drive, and the worst cases of decaying
// values, each measured after the event that causes it: Amount back to 0 after loud input, Area
// to 100 % from 0 %, double-subnormal input, and the filter state's decay through the subnormal
// range a few seconds after an impulse.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AudioPathRig.h"

namespace {

using namespace velmbench;

void BM_ProcessBlockDriveSettled(benchmark::State& state) {
  RunSettled(state);
}
BENCHMARK(BM_ProcessBlockDriveSettled);

void BM_ProcessBlockDriveGliding(benchmark::State& state) {
  RunGliding(state);
}
BENCHMARK(BM_ProcessBlockDriveGliding);

void BM_WorstAmountToZeroAfterLoud(benchmark::State& state) {
  Rig rig(kLoudAmplitude);
  rig.Set(kAmount, 10.0);
  rig.ProcessSeconds(1.0);
  rig.Set(kAmount, 0.0);
  rig.Fill(kToneAmplitude);
  rig.ProcessSeconds(kSettleSeconds);
  for (auto _ : state)
    rig.Process();
  SetPerFrameCounter(state);
}
BENCHMARK(BM_WorstAmountToZeroAfterLoud);

void BM_WorstAreaToFullFromZero(benchmark::State& state) {
  Rig rig;
  rig.Set(kArea, 0.0);
  rig.ProcessSeconds(1.0);
  rig.Set(kArea, 100.0);
  rig.ProcessSeconds(kSettleSeconds);
  for (auto _ : state)
    rig.Process();
  SetPerFrameCounter(state);
}
BENCHMARK(BM_WorstAreaToFullFromZero);

void BM_WorstSubnormalInput(benchmark::State& state) {
  Rig rig;
  rig.FillConstant(kSubnormalInput);
  rig.ProcessSeconds(kSettleSeconds);
  for (auto _ : state)
    rig.Process();
  SetPerFrameCounter(state);
}
BENCHMARK(BM_WorstSubnormalInput);

constexpr int kDecayRuns = 6;

void BM_WorstDecayAfterImpulse(benchmark::State& state) {
  // Each run is one instance brought to the moment its state starts decaying through the
  // subnormal range, then timed for the window after it.
  std::vector<std::unique_ptr<Rig>> rigs;
  for (int run = 0; run < kDecayRuns; ++run) {
    auto rig = std::make_unique<Rig>();
    rig->ProcessSeconds(kSettleSeconds);
    rig->FillImpulse();
    rig->Process();
    rig->FillConstant(0.0);
    rig->ProcessSeconds(kImpulseToSubnormalSeconds);
    rigs.push_back(std::move(rig));
  }
  const int windowBlocks = static_cast<int>(kDecayWindowSeconds * kSampleRate / kBlockFrames);
  int run = 0;
  for (auto _ : state) {
    Rig& rig = *rigs[run++];
    for (int n = 0; n < windowBlocks; ++n)
      rig.Process();
  }
  SetPerFrameCounter(state, windowBlocks * kBlockFrames);
}
BENCHMARK(BM_WorstDecayAfterImpulse)->Iterations(kDecayRuns);

} // namespace
