// The enhancer path one double at a time: the portable variant, for every processor (and the
// reference the vector variants are held to).

#include "StereoEnhancerLoop.h"
#include "VectorOpsScalar.h"

namespace dsp {

const EnhancerKernels kScalarKernels = KernelsOf<ScalarOps>();

} // namespace dsp
