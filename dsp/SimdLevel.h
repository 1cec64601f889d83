#pragma once
// Which vector instruction set the audio path runs on, chosen at run time from what the
// processor supports. The scalar path runs everywhere; on x86-64, SSE2 is the baseline and AVX2
// and AVX-512 are used where the processor (and the operating system, for the wider registers)
// supports them; on AArch64 the Advanced SIMD (NEON) path is the baseline. Every level gives the
// same output.

namespace dsp {

enum class SimdLevel { Scalar, Sse2, Avx2, Avx512, Neon };

/** The best level this processor supports. Any thread. */
SimdLevel SupportedSimdLevel();

/** True if this build and this processor can run `level`. Any thread. */
bool IsSimdLevelSupported(SimdLevel level);

/** The level the audio path uses now: the forced one if supported, else the best supported. */
SimdLevel ActiveSimdLevel();

/**
 * Makes the audio path use `level` (where supported) from its next block on, in the whole
 * process; for tests and benchmarks that compare the paths. Any thread.
 */
void ForceSimdLevel(SimdLevel level);

/** Returns to the best supported level. */
void ClearForcedSimdLevel();

/** A short name of `level` ("scalar", "sse2", "avx2", "avx512", "neon"). */
const char* SimdLevelName(SimdLevel level);

} // namespace dsp
