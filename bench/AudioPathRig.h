#pragma once
// A VELM instance fed 512-frame stereo blocks at 48 kHz under the processing mode (subnormals
// flushed, as the framework's processing entry sets it), a tone on both inputs, Amount 5 and
// Area 60 % to start with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "FlushDenormals.h"
#include "VELM.h"

namespace velmbench {

constexpr int kBlockFrames = 512;
constexpr double kSampleRate = 48000.0; // Hz
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.25;
constexpr double kLoudAmplitude = 1.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Amount values the gliding case alternates between, block by block: the drive smoother
// (time constant 38 frames) is still moving at the end of every 512-frame block.
constexpr double kGlideAmountLow = 2.0;
constexpr double kGlideAmountHigh = 8.0;
constexpr double kSettledAmount = 5.0;
constexpr double kAreaPercent = 60.0;
// Long enough for p and q to settle bit for bit, or to decay all the way to zero (~2.2 s).
constexpr double kSettleSeconds = 3.0;
// The filter state after an impulse reaches the subnormal range about 6.3 s later (pole near
// 17.8 Hz) and spends about 0.32 s there.
constexpr double kImpulseToSubnormalSeconds = 6.2;
constexpr double kDecayWindowSeconds = 0.5;
constexpr double kSubnormalInput = 3e-310;

class Rig {
public:
  explicit Rig(double amplitude = kToneAmplitude) {
    mPlug->SetSampleRate(kSampleRate);
    Set(kAmount, kSettledAmount);
    Set(kArea, kAreaPercent);
    mPlug->OnReset();
    Fill(amplitude);
  }

  void Set(int paramIdx, double value) {
    mPlug->GetParam(paramIdx)->Set(value);
    mPlug->OnParamChange(paramIdx);
  }

  // A tone of `amplitude` on both inputs (sine left, cosine right).
  void Fill(double amplitude) {
    double* inL = mIn[0].data();
    double* inR = mIn[1].data();
    for (int i = 0; i < kBlockFrames; ++i) {
      inL[i] = amplitude * std::sin(kTwoPi * kToneHz * i / kSampleRate);
      inR[i] = amplitude * std::cos(kTwoPi * kToneHz * i / kSampleRate);
    }
  }

  void FillConstant(double value) {
    for (int ch = 0; ch < 2; ++ch)
      std::fill(mIn[ch].begin(), mIn[ch].end(), value);
  }

  // One full-scale frame on both inputs, then silence.
  void FillImpulse() {
    FillConstant(0.0);
    for (int ch = 0; ch < 2; ++ch)
      mIn[ch][0] = 1.0;
  }

  void Process() {
    double* in[2] = {mIn[0].data(), mIn[1].data()};
    double* out[2] = {mOut[0].data(), mOut[1].data()};
    {
      const dsp::ScopedFlushDenormals flush;
      mPlug->ProcessBlock(in, out, kBlockFrames);
    }
    benchmark::DoNotOptimize(out[0]);
    benchmark::ClobberMemory();
  }

  void ProcessSeconds(double seconds) {
    for (int n = static_cast<int>(seconds * kSampleRate / kBlockFrames); n > 0; --n)
      Process();
  }

private:
  std::vector<double> mIn[2] = {std::vector<double>(kBlockFrames),
                                std::vector<double>(kBlockFrames)};
  std::vector<double> mOut[2] = {std::vector<double>(kBlockFrames),
                                 std::vector<double>(kBlockFrames)};
  std::unique_ptr<VELM> mPlug = std::make_unique<VELM>(iplug::InstanceInfo{});
};

inline void SetPerFrameCounter(benchmark::State& state, int framesPerIteration = kBlockFrames) {
  state.counters["per_stereo_frame"] =
      benchmark::Counter(framesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

// Settled controls: one block per iteration after p and q have stopped moving.
inline void RunSettled(benchmark::State& state) {
  Rig rig;
  rig.ProcessSeconds(kSettleSeconds);
  for (auto _ : state)
    rig.Process();
  SetPerFrameCounter(state);
}

// A gliding drive: Amount alternates between two values block by block.
inline void RunGliding(benchmark::State& state) {
  Rig rig;
  bool high = false;
  for (auto _ : state) {
    high = !high;
    rig.Set(kAmount, high ? kGlideAmountHigh : kGlideAmountLow);
    rig.Process();
  }
  SetPerFrameCounter(state);
}

} // namespace velmbench
