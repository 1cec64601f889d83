#pragma once
// The signals and settings the fast audio path is held to the plain model on: passages that
// reach every branch of the arithmetic (loud, quiet, silence, an impulse and its decay,
// subnormal input, the tanh's saturated side, a slow tone) under gliding and stepping controls.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ReferenceModel.h"

namespace velmtest {

struct Settings {
  double amount, area, mix, volume, bypass;
};

// Passages of about a quarter second each, cycled: loud, quiet, silence, an impulse and its
// decay, double-subnormal input, very loud (the tanh's exponential side), a slow tone.
inline double VariedSample(int i, int channel, double sampleRate, std::mt19937& engine) {
  const int passageFrames = static_cast<int>(sampleRate / 4);
  const int passage = (i / passageFrames) % 7;
  const int at = i % passageFrames;
  const double noise = static_cast<double>(engine()) / engine.max() - 0.5;
  const double phase = (channel == 0 ? 0.031 : 0.27) * i;
  switch (passage) {
  case 0:
    return 0.9 * std::sin(phase) + 0.3 * noise;
  case 1:
    return 1e-4 * (std::sin(phase) + noise);
  case 2:
    return 0.0;
  case 3:
    return at == 0 ? (channel == 0 ? 1.0 : -0.7) : 0.0;
  case 4:
    return (at % 2 == 0 ? 1e-310 : -3e-312) * (channel + 1);
  case 5:
    return 3.0 * std::sin(0.5 * phase) + 2.0 * noise;
  default:
    return 0.2 * std::sin(0.002 * i + channel);
  }
}

// Settings for the block starting at frame `i`: the drive and the second control glide all the
// time; Mix, Volume and Bypass step through their ranges. Three seconds in every seven hold
// Amount 0 and Area 100 % so that p and q decay all the way.
inline Settings VariedSettings(int i, double sampleRate) {
  const double t = i / sampleRate; // seconds
  const int second = static_cast<int>(t);
  if (second % 7 >= 4) return {0.0, 100.0, 100.0, 0.0, 1.0};
  const double mixes[] = {100.0, 50.0, 0.0, 100.0, 80.0, 100.0};
  const double volumes[] = {0.0, 18.0, -18.0, 6.0, 0.0, -3.0};
  const int step = static_cast<int>(t * 3.0) % 6;
  const double bypass = static_cast<int>(t * 5.0) % 11 == 4 ? 0.0 : 1.0;
  return {5.0 + 5.0 * std::sin(2.1 * t), 50.0 + 50.0 * std::sin(1.3 * t + 1.0), mixes[step],
          volumes[step], bypass};
}

// A loud first half second, then one full-scale frame and silence: the filter state decays
// through the subnormal range about 6.3 s later.
inline double ImpulseDecaySample(int i, int channel, double sampleRate, std::mt19937& engine) {
  const int loudFrames = static_cast<int>(sampleRate / 2);
  if (i < loudFrames) return VariedSample(i, channel, sampleRate, engine);
  return i == loudFrames ? 1.0 : 0.0;
}

inline Settings ImpulseDecaySettings(int i, double sampleRate) {
  return i < sampleRate ? Settings{10.0, 0.0, 100.0, 0.0, 1.0}
                        : Settings{0.0, 100.0, 100.0, 0.0, 1.0};
}

struct RenderCase {
  double sampleRate;
  int blockFrames;
  int nFrames;
  double (*sample)(int i, int channel, double sampleRate, std::mt19937& engine) = VariedSample;
  Settings (*settings)(int i, double sampleRate) = VariedSettings;
};

inline std::string Describe(const RenderCase& c) {
  return std::to_string(static_cast<int>(c.sampleRate)) + " Hz, blocks of " +
         std::to_string(c.blockFrames);
}

// Renders the varied signal through a hosted path (Apply, Process, Controls) and through a plain
// model, and counts the
// samples whose single-precision outputs differ; reports the first one.
template <class Hosted, class Model>
int CountFloatMismatches(const RenderCase& c, std::string& first) {
  std::mt19937 engine(2024);
  std::vector<double> in[2] = {std::vector<double>(c.nFrames), std::vector<double>(c.nFrames)};
  for (int i = 0; i < c.nFrames; ++i)
    for (int ch = 0; ch < 2; ++ch)
      in[ch][i] = c.sample(i, ch, c.sampleRate, engine);
  std::vector<double> out[2] = {std::vector<double>(c.nFrames), std::vector<double>(c.nFrames)};

  Hosted hosted(c.sampleRate, c.settings(0, c.sampleRate));
  Model model(c.sampleRate, hosted.Controls().amountTarget);
  int mismatches = 0;
  for (int start = 0; start < c.nFrames; start += c.blockFrames) {
    const int n = std::min(c.blockFrames, c.nFrames - start);
    hosted.Apply(c.settings(start, c.sampleRate));
    hosted.Process(in, out, start, n);
    const velmtest::ReferenceControls k = hosted.Controls();
    for (int i = start; i < start + n; ++i) {
      double expected[2];
      model.Process(k.amountTarget, k.areaControl, k.mixControl, k.volumeGain, k.engaged, in[0][i],
                    in[1][i], expected[0], expected[1]);
      for (int ch = 0; ch < 2; ++ch) {
        const float got = static_cast<float>(out[ch][i]);
        const float want = static_cast<float>(expected[ch]);
        if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want)) continue;
        if (mismatches++ == 0)
          first = "frame " + std::to_string(i) + " channel " + std::to_string(ch) + ": " +
                  std::to_string(got) + " instead of " + std::to_string(want);
      }
    }
  }
  return mismatches;
}

} // namespace velmtest
