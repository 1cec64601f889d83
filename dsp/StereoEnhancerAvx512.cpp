// The enhancer path with AVX-512: eight frames per register where the frames are independent.
// Chosen at run time, only on processors that have AVX-512F.
//
// Everything shared with other source files (the standard library, the state and model headers)
// is included first and keeps the baseline instruction set. The frame loop and the vector
// operations, all of internal linkage, are then compiled for AVX-512F in this file alone, so no
// wider instruction can reach code that baseline paths call.

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "EnhancerModel.h"
#include "StereoEnhancer.h"
#include "StereoEnhancerState.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
// GCC 12's AVX-512 intrinsics start from a deliberately undefined register and warn about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "StereoEnhancerLoop.h"
#include "VectorOpsAvx512.h"

namespace dsp {

const EnhancerKernels kAvx512Kernels = KernelsOf<Avx512Ops>();

} // namespace dsp

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
