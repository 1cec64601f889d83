#pragma once
// A few bars of music-like test material, made from nothing but arithmetic: a bass line, a
// sustained chord per bar and noise-burst percussion. The same samples on every run.

#include <vector>

namespace velmtool {

inline constexpr int kDemoChannels = 2;

/** Interleaved stereo samples at `sampleRate` Hz, peaking well below full scale. */
std::vector<float> MakeDemoSignal(int sampleRate);

} // namespace velmtool
