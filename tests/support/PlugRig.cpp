/*
 * Wraps one VELM instance. The constructor sets the sample rate and then resets, Set stores a
 * plain value and calls OnParamChange, and Process feeds stereo input through ProcessBlock block
 * by block.
 */
#include "PlugRig.h"

#include <algorithm>

namespace velmtest {

PlugRig::PlugRig(double sampleRate) : mPlug(std::make_unique<VELM>(iplug::InstanceInfo{})) {
  mPlug->SetSampleRate(sampleRate);
  mPlug->OnReset();
}

void PlugRig::Set(int paramIdx, double value) {
  mPlug->GetParam(paramIdx)->Set(value);
  mPlug->OnParamChange(paramIdx);
}

StereoSignal PlugRig::Process(const StereoSignal& input, int blockFrames) {
  const int nFrames = static_cast<int>(input.left.size());
  StereoSignal output{std::vector<double>(nFrames), std::vector<double>(nFrames)};
  for (int start = 0; start < nFrames; start += blockFrames) {
    // For example, 1200 frames in blocks of 512 run as 512, 512 and 176. The left length sets the
    // count, so the right channel must be at least as long.
    const int n = std::min(blockFrames, nFrames - start);
    double* in[2] = {const_cast<double*>(input.left.data()) + start,
                     const_cast<double*>(input.right.data()) + start};
    double* out[2] = {output.left.data() + start, output.right.data() + start};
    mPlug->ProcessBlock(in, out, n);
  }
  return output;
}

StereoSignal PlugRig::ProcessSilence(int nFrames, int blockFrames) {
  return Process({std::vector<double>(nFrames), std::vector<double>(nFrames)}, blockFrames);
}

iplug::MonoRenderer PlugRig::LeftRenderer() {
  // The lambda owns its silent right input and its discarded right output and resizes them to each
  // call's n. It holds this, so the rig must outlive the renderer.
  return [this, silence = std::vector<double>(),
          scratch = std::vector<double>()](const double* in, double* out, int n) mutable {
    silence.assign(n, 0.0);
    scratch.resize(n);
    double* inputs[2] = {const_cast<double*>(in), silence.data()};
    double* outputs[2] = {out, scratch.data()};
    mPlug->ProcessBlock(inputs, outputs, n);
  };
}

} // namespace velmtest
