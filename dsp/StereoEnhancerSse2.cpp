// The enhancer path on SSE2, the x86-64 baseline: two frames per register where the frames are
// independent.

#include "StereoEnhancerLoop.h"
#include "VectorOps.h"

namespace dsp {

const EnhancerKernels kSse2Kernels = KernelsOf<Sse2Ops>();

} // namespace dsp
