#pragma once
// Flush-to-zero and denormals-are-zero for the life of a scope, with round-to-nearest and every
// floating-point exception masked; the caller's SSE control and status word (MXCSR) comes back
// when the scope ends. Decaying values (a smoothed control gliding to zero, filter state after an
// impulse, subnormal input) then never fall into slow subnormal arithmetic. Only SSE arithmetic
// is affected; x87 code is not. Audio thread; no allocation, no system call.

#include <xmmintrin.h>

namespace dsp {

class ScopedFlushDenormals {
public:
  // Exceptions masked (bits 7..12), round to nearest (bits 13..14 clear), denormals-are-zero
  // (bit 6) and flush-to-zero (bit 15).
  static constexpr unsigned kProcessingMode = 0x1F80u | 0x0040u | 0x8000u;

  ScopedFlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(kProcessingMode); }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  unsigned mSaved;
};

} // namespace dsp
