// The enhancer path with AVX2: four frames per register where the frames are independent. Chosen at
// run time, only on processors that have AVX2.
//
// Everything shared with other source files (the standard library, the state and model headers)
// is included first and keeps the baseline instruction set. The frame loop and the vector
// operations, all of internal linkage, are then compiled for AVX2 in this file alone, so no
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
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "StereoEnhancerLoop.h"
#include "VectorOpsAvx2.h"

namespace dsp {

const EnhancerKernels kAvx2Kernels = KernelsOf<Avx2Ops>();

} // namespace dsp

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
