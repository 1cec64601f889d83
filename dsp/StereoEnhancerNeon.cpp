// The enhancer path on AArch64's Advanced SIMD (NEON), its baseline: two frames per register
// where the frames are independent.

#include "StereoEnhancerLoop.h"
#include "VectorOpsNeon.h"

namespace dsp {

const EnhancerKernels kNeonKernels = KernelsOf<NeonOps>();

} // namespace dsp
