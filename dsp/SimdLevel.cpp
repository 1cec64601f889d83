#include "SimdLevel.h"

#include <atomic>

namespace dsp {

namespace {

// -1: nothing forced.
constexpr int kNotForced = -1;
std::atomic<int> gForcedLevel{kNotForced};

} // namespace

bool IsSimdLevelSupported(SimdLevel level) {
  // Feature bits read once at program start, including the operating system's support for the
  // wider registers; this only looks them up (no lock, no system call).
  if (level == SimdLevel::Scalar) return true; // every CPU
  switch (level) {
#if defined(__x86_64__)
  case SimdLevel::Sse2:
    return true;
  case SimdLevel::Avx2:
    return __builtin_cpu_supports("avx2");
  case SimdLevel::Avx512:
    return __builtin_cpu_supports("avx512f");
#elif defined(__aarch64__)
  case SimdLevel::Neon:
    return true;
#endif
  default:
    return false;
  }
}

SimdLevel SupportedSimdLevel() {
  for (SimdLevel level : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Neon})
    if (IsSimdLevelSupported(level)) return level;
  return SimdLevel::Scalar;
}

SimdLevel ActiveSimdLevel() {
  const int forced = gForcedLevel.load(std::memory_order_relaxed);
  if (forced != kNotForced && IsSimdLevelSupported(static_cast<SimdLevel>(forced)))
    return static_cast<SimdLevel>(forced);
  return SupportedSimdLevel();
}

void ForceSimdLevel(SimdLevel level) {
  gForcedLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

void ClearForcedSimdLevel() {
  gForcedLevel.store(kNotForced, std::memory_order_relaxed);
}

const char* SimdLevelName(SimdLevel level) {
  switch (level) {
  case SimdLevel::Scalar:
    return "scalar";
  case SimdLevel::Sse2:
    return "sse2";
  case SimdLevel::Avx2:
    return "avx2";
  case SimdLevel::Avx512:
    return "avx512";
  case SimdLevel::Neon:
    return "neon";
  }
  return "?";
}

} // namespace dsp
