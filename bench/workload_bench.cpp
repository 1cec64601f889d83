// The audio path on the workloads of record: a settled tone, pink noise and a music-like signal,
// at host blocks of 32, 64 and 1024 frames, with steady controls and with Amount automated every
// block (a slow sweep, so the drive smoother never settles). Each case reports time per stereo
// frame ("per_stereo_frame"); the summary divides each by the settled tone at the same block
// size. A mono case runs the mono layout as a host connects it (one input, one output).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "FlushDenormals.h"
#include "VELM.h"
#include "WorkloadSignals.h"

namespace {

using namespace velmbench;

constexpr double kSteadyAmount = 5.0;
constexpr double kAreaPercent = 60.0;
// Automated Amount: 5 +- 4 at 0.5 Hz, a new value every block.
constexpr double kSweepCentre = 5.0;
constexpr double kSweepDepth = 4.0;
constexpr double kSweepHz = 0.5;
constexpr double kSettleSeconds = 3.0;

class WorkloadRig {
public:
  WorkloadRig(Workload workload, int blockFrames, bool mono)
      : mBlockFrames(blockFrames),
        mMono(mono), mOut{std::vector<double>(blockFrames), std::vector<double>(blockFrames)} {
    for (int ch = 0; ch < 2; ++ch)
      mIn[ch] = mono && ch == 1 ? std::vector<double>(kWorkloadFrames, 0.0)
                                : WorkloadSignal(workload, ch);
    mPlug->SetSampleRate(kWorkloadRate);
    Set(kAmount, kSteadyAmount);
    Set(kArea, kAreaPercent);
    mPlug->OnReset();
    // As the framework's float path connects a mono host: one input and one output.
    mPlug->SetChannelConnected(true, 1, !mono);
    mPlug->SetChannelConnected(false, 1, !mono);
  }

  void Set(int paramIdx, double value) {
    mPlug->GetParam(paramIdx)->Set(value);
    mPlug->OnParamChange(paramIdx);
  }

  void Process() {
    if (mPosition + mBlockFrames > kWorkloadFrames) mPosition = 0;
    double* in[2] = {mIn[0].data() + mPosition, mIn[1].data() + mPosition};
    double* out[2] = {mOut[0].data(), mOut[1].data()};
    {
      const dsp::ScopedFlushDenormals flush;
      mPlug->ProcessBlock(in, out, mBlockFrames);
    }
    mPosition += mBlockFrames;
    mFrames += mBlockFrames;
    benchmark::DoNotOptimize(out[0]);
    benchmark::ClobberMemory();
  }

  // Amount on its sweep at the current time.
  void Automate() {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    Set(kAmount,
        kSweepCentre + kSweepDepth * std::sin(kTwoPi * kSweepHz * mFrames / kWorkloadRate));
  }

  void ProcessSeconds(double seconds) {
    for (int n = static_cast<int>(seconds * kWorkloadRate / mBlockFrames); n > 0; --n)
      Process();
  }

private:
  int mBlockFrames;
  bool mMono;
  std::vector<double> mIn[2];
  std::vector<double> mOut[2];
  int mPosition = 0;
  long long mFrames = 0;
  std::unique_ptr<VELM> mPlug = std::make_unique<VELM>(iplug::InstanceInfo{});
};

void RunWorkload(benchmark::State& state, bool mono) {
  const auto workload = static_cast<Workload>(state.range(0));
  const int blockFrames = static_cast<int>(state.range(1));
  const bool automated = state.range(2) != 0;
  WorkloadRig rig(workload, blockFrames, mono);
  rig.ProcessSeconds(kSettleSeconds);
  for (auto _ : state) {
    if (automated) rig.Automate();
    rig.Process();
  }
  state.SetLabel(WorkloadName(workload));
  state.counters["per_stereo_frame"] = benchmark::Counter(
      blockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Workload(benchmark::State& state) {
  RunWorkload(state, false);
}
BENCHMARK(BM_Workload)
    ->ArgNames({"signal", "block", "automated"})
    ->ArgsProduct({{0, 1, 2}, {32, 64, 1024}, {0, 1}});

// The mono layout against the stereo one on the same material: pink noise, 64-frame blocks.
void BM_WorkloadMono(benchmark::State& state) {
  RunWorkload(state, true);
}
BENCHMARK(BM_WorkloadMono)
    ->ArgNames({"signal", "block", "automated"})
    ->ArgsProduct({{1}, {64, 1024}, {0}});

} // namespace
