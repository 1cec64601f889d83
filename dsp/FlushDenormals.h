#pragma once
// Flush-to-zero and denormals-are-zero for the life of a scope, with round-to-nearest and every
// floating-point exception masked; the caller's floating-point control word comes back when the
// scope ends. Decaying values (a smoothed control gliding to zero, filter state after an impulse,
// subnormal input) then never fall into slow subnormal arithmetic. A caller already in the
// processing mode (status flags aside) is left as it is: no write at either end, since a write of
// the control word costs far more than a read. On x86-64 this is the SSE
// control and status word (MXCSR; x87 code is not affected), on AArch64 the FPCR, whose FZ bit
// flushes subnormal inputs and results alike. Audio thread; no allocation, no system call.

#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace dsp {

class ScopedFlushDenormals {
public:
#if defined(__x86_64__)
  // Exceptions masked (bits 7..12), round to nearest (bits 13..14 clear), denormals-are-zero
  // (bit 6) and flush-to-zero (bit 15).
  static constexpr uint64_t kProcessingMode = 0x1F80u | 0x0040u | 0x8000u;
  // The sticky exception flags (bits 0..5): status, not mode.
  static constexpr uint64_t kStatusBits = 0x003Fu;
  static uint64_t ReadMode() {
    return _mm_getcsr();
  }
  static void WriteMode(uint64_t mode) {
    _mm_setcsr(static_cast<unsigned>(mode));
  }
#elif defined(__aarch64__)
  // Flush-to-zero (FZ, bit 24); round to nearest (RMode, bits 22..23 clear); no exception traps
  // (bits 8..12 and 15 clear); IEEE NaN propagation (DN, bit 25 clear).
  static constexpr uint64_t kProcessingMode = uint64_t{1} << 24;
  static constexpr uint64_t kStatusBits = 0; // the flags live in FPSR
  static uint64_t ReadMode() {
    uint64_t mode;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(mode));
    return mode;
  }
  static void WriteMode(uint64_t mode) {
    __asm__ __volatile__("msr fpcr, %0" : : "r"(mode));
  }
#else
  // No portable control of subnormal handling: processing runs in the caller's mode.
  static constexpr uint64_t kProcessingMode = 0;
  static constexpr uint64_t kStatusBits = 0;
  static uint64_t ReadMode() {
    return 0;
  }
  static void WriteMode(uint64_t) {}
#endif

  ScopedFlushDenormals()
      : mSaved(ReadMode()), mSwitched((mSaved & ~kStatusBits) != kProcessingMode) {
    if (mSwitched) WriteMode(kProcessingMode);
  }
  ~ScopedFlushDenormals() {
    if (mSwitched) WriteMode(mSaved);
  }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  uint64_t mSaved;
  bool mSwitched; // the mode was written, so the caller's comes back at the end
};

} // namespace dsp
