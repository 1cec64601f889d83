// Settled and gliding costs of the audio path on each instruction-set variant, forced through
// the dsp layer's switch (argument 0: SSE2, 1: AVX2 where the processor has it). Time per
// stereo frame ("per_stereo_frame").

#include <benchmark/benchmark.h>

#include "AudioPathRig.h"
#include "SimdLevel.h"

namespace {

using namespace velmbench;

// Forces the variant of argument 0; false (and the benchmark skipped) if the processor lacks it.
bool UseVariant(benchmark::State& state) {
  const auto level = static_cast<dsp::SimdLevel>(state.range(0));
  if (static_cast<int>(level) > static_cast<int>(dsp::SupportedSimdLevel())) {
    state.SkipWithError("this processor has no AVX2");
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
BENCHMARK(BM_VariantSettled)->Arg(0)->Arg(1);

void BM_VariantGliding(benchmark::State& state) {
  if (!UseVariant(state)) return;
  RunGliding(state);
  dsp::ClearForcedSimdLevel();
}
BENCHMARK(BM_VariantGliding)->Arg(0)->Arg(1);

} // namespace
