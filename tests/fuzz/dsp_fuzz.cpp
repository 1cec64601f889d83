// Fuzzes the audio path as hosts drive it: a sample rate, then a stream of events (a parameter
// set to any finite value, out of range included; a block of any length up to several
// slices, reset or kept; host bypass) with input in full scale. Beyond sanitizer reports it checks
// that the output stays finite whenever the input is.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "FuzzBytes.h"
#include "IPlugProcessor.h"
#include "VELM.h"

namespace {

// The rates hosts run at, and more.
constexpr double kRates[] = {8000, 22050, 44100, 48000, 88200, 96000, 192000, 384000, 768000};
constexpr int kMaxBlockFrames = 9000; // several internal slices
constexpr int kChannels = 2;

using velmfuzz::Bytes;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  VELM plug{iplug::InstanceInfo{}};
  plug.SetSampleRate(kRates[in.Byte() % std::size(kRates)]);
  plug.OnReset();
  std::vector<float> left, right;
  while (!in.Empty()) {
    const uint8_t op = in.Byte();
    if (op % 2 == 0) {
      // Any finite double, as a host, a chunk or a port might hand over (the bindings drop
      // non-finite ones before they reach a parameter).
      const int paramIdx = (op / 2) % kNumParams;
      const double value = in.Value<double>();
      if (!std::isfinite(value)) continue;
      plug.GetParam(paramIdx)->Set(value);
      plug.OnParamChange(paramIdx);
      continue;
    }
    const int nFrames = in.Value<uint16_t>() % (kMaxBlockFrames + 1);
    const float level = static_cast<float>(in.Byte()) / 255.0f;
    left.resize(nFrames);
    right.resize(nFrames);
    for (int i = 0; i < nFrames; ++i) {
      left[i] = level * std::sin(0.05f * static_cast<float>(i));
      right[i] = static_cast<float>(in.Byte() % 2 ? level : -level);
    }
    const float* inputs[kChannels] = {left.data(), right.data()};
    float* outputs[kChannels] = {left.data(), right.data()}; // in place, as hosts may
    const bool bypassed = (op & 0x10) != 0;
    plug.ProcessFloatBlock(inputs, outputs, kChannels, kChannels, nFrames, bypassed,
                           (op & 0x20) ? iplug::ELongerBlock::kKeep : iplug::ELongerBlock::kReset);
    for (int i = 0; i < nFrames; ++i)
      if (!std::isfinite(left[i]) || !std::isfinite(right[i])) __builtin_trap();
  }
  return 0;
}
