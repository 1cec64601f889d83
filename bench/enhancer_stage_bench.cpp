// EnhancerStage::Process, one channel, one sample per call. Reports time per sample.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "EnhancerStage.h"

namespace {

constexpr int kSamples = 512;
constexpr double kSampleRate = 48000.0; // Hz
constexpr double kDrive = 0.5;          // stage drive control, 0 .. 0.952
constexpr double kArea = 0.6;           // stage second control, 0..1
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.25;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

void BM_EnhancerStageProcess(benchmark::State& state) {
  std::vector<double> input(kSamples);
  for (int i = 0; i < kSamples; ++i)
    input[i] = kToneAmplitude * std::sin(kTwoPi * kToneHz * i / kSampleRate);
  dsp::EnhancerStage stage;
  stage.Reset();
  // Calc truncates and clamps the rate to 1..192000 Hz, so 48000 is used as is; Process needs it
  // first, while Reset leaves the rate terms alone.
  stage.Calc(kSampleRate);
  // Stage state carries across iterations, so the smoothed controls keep moving towards kDrive and
  // kArea during timing.
  for (auto _ : state) {
    double sum = 0.0;
    for (double x : input)
      sum += stage.Process(x, kDrive, kArea);
    // Using the sum keeps the Process calls from being optimised away.
    benchmark::DoNotOptimize(sum);
  }
  // An inverted iteration-invariant rate turns 512 samples per iteration into seconds per sample.
  state.counters["per_sample"] = benchmark::Counter(
      kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnhancerStageProcess);

} // namespace
