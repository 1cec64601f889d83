#include "SimdLevel.h"

#include <atomic>

namespace dsp {

namespace {

// -1: nothing forced.
constexpr int kNotForced = -1;
std::atomic<int> gForcedLevel{kNotForced};

} // namespace

SimdLevel SupportedSimdLevel() {
  // Feature bits read once at program start, including the operating system's support for the
  // wider registers; this only looks them up (no lock, no system call).
  return __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
}

SimdLevel ActiveSimdLevel() {
  const int forced = gForcedLevel.load(std::memory_order_relaxed);
  const SimdLevel supported = SupportedSimdLevel();
  if (forced == kNotForced) return supported;
  return static_cast<int>(supported) < forced ? supported : static_cast<SimdLevel>(forced);
}

void ForceSimdLevel(SimdLevel level) {
  gForcedLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

void ClearForcedSimdLevel() {
  gForcedLevel.store(kNotForced, std::memory_order_relaxed);
}

} // namespace dsp
