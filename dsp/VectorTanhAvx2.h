#pragma once
// The four-lane tanh of the AVX2 path, for tests that hold it to dsp::Tanh.

namespace dsp {

/** out[i] = tanh(u[i]) for i = 0..3. Only on processors with AVX2 (see SupportedSimdLevel). */
void TanhQuadAvx2(const double* u, double* out);

} // namespace dsp
