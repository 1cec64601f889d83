#pragma once
// Which vector instruction set the audio path runs on, chosen at run time from what the
// processor supports. SSE2 is the x86-64 baseline; AVX2 is used where the processor (and the
// operating system, for the wider registers) supports it.

namespace dsp {

enum class SimdLevel { Sse2, Avx2 };

/** The best level this processor supports. Any thread. */
SimdLevel SupportedSimdLevel();

/** The level the audio path uses now: the supported one unless a lower one was forced. */
SimdLevel ActiveSimdLevel();

/**
 * Makes the audio path use `level` (capped at the supported level) from its next block on, in
 * the whole process; for tests and benchmarks that compare the paths. Any thread.
 */
void ForceSimdLevel(SimdLevel level);

/** Returns to the supported level. */
void ClearForcedSimdLevel();

} // namespace dsp
