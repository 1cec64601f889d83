// What one instance costs beyond the code: its memory (the heap the object and everything it
// allocates take when constructed and reset, "bytes_per_instance"), and the time per stereo frame
// of 1 and 256 instances each processing its own 64-frame blocks of pink noise in turn, as a host
// with many tracks runs them ("per_stereo_frame", per instance frame).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "FlushDenormals.h"
#include "VELM.h"
#include "WorkloadSignals.h"

namespace {

using namespace velmbench;

constexpr int kBlockFrames = 64;

std::unique_ptr<VELM> MakeInstance() {
  auto plug = std::make_unique<VELM>(iplug::InstanceInfo{});
  plug->SetSampleRate(kWorkloadRate);
  plug->OnReset();
  return plug;
}

void BM_InstanceMemory(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    // Heap bytes in use before and after, from the C library's allocator.
    const size_t before = mallinfo2().uordblks;
    auto plug = MakeInstance();
    bytes = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(plug.get());
  }
  state.counters["bytes_per_instance"] = static_cast<double>(bytes);
}
BENCHMARK(BM_InstanceMemory);

void BM_Instances(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<VELM>> plugs;
  for (int i = 0; i < count; ++i)
    plugs.push_back(MakeInstance());
  const std::vector<double> in[2] = {PinkNoise(0), PinkNoise(1)};
  std::vector<double> out[2] = {std::vector<double>(kBlockFrames),
                                std::vector<double>(kBlockFrames)};
  int position = 0;
  for (auto _ : state) {
    if (position + kBlockFrames > kWorkloadFrames) position = 0;
    double* inputs[2] = {const_cast<double*>(in[0].data()) + position,
                         const_cast<double*>(in[1].data()) + position};
    double* outputs[2] = {out[0].data(), out[1].data()};
    const dsp::ScopedFlushDenormals flush;
    for (auto& plug : plugs)
      plug->ProcessBlock(inputs, outputs, kBlockFrames);
    position += kBlockFrames;
    benchmark::ClobberMemory();
  }
  state.counters["per_stereo_frame"] = benchmark::Counter(
      static_cast<double>(kBlockFrames) * count,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Instances)->Arg(1)->Arg(256);

} // namespace
