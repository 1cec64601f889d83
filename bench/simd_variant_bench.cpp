// Settled and gliding costs of the audio path on each instruction-set variant, forced through
// the dsp layer's switch (argument: dsp::SimdLevel, 0 scalar, 1 SSE2, 2 AVX2, 3 AVX-512, each
// where the processor has it). Time per
// stereo frame ("per_stereo_frame").

#include <benchmark/benchmark.h>

#include "AudioPathRig.h"
#include "SimdLevel.h"

namespace {

using namespace velmbench;

// Forces the variant of argument 0; false (and the benchmark skipped) if the processor lacks it.
bool UseVariant(benchmark::State& state) {
  const auto level = static_cast<dsp::SimdLevel>(state.range(0));
  if (!dsp::IsSimdLevelSupported(level)) {
    state.SkipWithError("not on this processor");
    return false;
  }
  dsp::ForceSimdLevel(level);
  return true;
}

void BM_VariantSettled(benchmark::State& state) {
  if (!UseVariant(state)) return;
  RunSettled(state);
  dsp::ClearForcedSimdLevel();
}
BENCHMARK(BM_VariantSettled)->DenseRange(0, 3);

void BM_VariantGliding(benchmark::State& state) {
  if (!UseVariant(state)) return;
  RunGliding(state);
  dsp::ClearForcedSimdLevel();
}
BENCHMARK(BM_VariantGliding)->DenseRange(0, 3);

} // namespace
