#pragma once
// The signals the audio path is measured on: a steady tone (the settled figure), pink noise and
// a music-like mix, each a few hundred milliseconds long and cycled, stereo, at 48 kHz.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace velmbench {

enum class Workload { kTone = 0, kPink = 1, kMusic = 2 };

inline const char* WorkloadName(Workload w) {
  switch (w) {
  case Workload::kTone:
    return "tone";
  case Workload::kPink:
    return "pink";
  case Workload::kMusic:
    return "music";
  }
  return "?";
}

// 2^14 frames per channel: 256 KiB for the pair, long enough that no block repeats its
// neighbour's samples and short enough to stay in the second-level cache.
constexpr int kWorkloadFrames = 1 << 14;
constexpr double kWorkloadRate = 48000.0; // Hz

// Pink noise from white noise through a sum of first-order low-passes (pole, weight), a -3 dB per
// octave slope within half a decibel over the audio band.
struct PinkFilter {
  static constexpr double kPoles[] = {0.99886, 0.99332, 0.96900, 0.86650, 0.55000, -0.7616};
  static constexpr double kWeights[] = {0.0555179, 0.0750759, 0.1538520,
                                        0.3104856, 0.5329522, -0.0168980};
  static constexpr double kDirectWeight = 0.5362;
  double state[6] = {};

  double Next(double white) {
    double sum = kDirectWeight * white;
    for (int k = 0; k < 6; ++k) {
      state[k] = kPoles[k] * state[k] + kWeights[k] * white;
      sum += state[k];
    }
    return sum;
  }
};

// Pink noise at about -16 dBFS RMS (peaks near -3 dBFS), independent per channel.
inline std::vector<double> PinkNoise(int channel) {
  constexpr double kLevel = 0.055;
  std::mt19937 engine(1234 + channel);
  std::normal_distribution<double> white(0.0, 1.0);
  PinkFilter filter;
  std::vector<double> out(kWorkloadFrames);
  for (double& x : out)
    x = kLevel * filter.Next(white(engine));
  return out;
}

// A bass line, a chord of three partial-rich tones with a plucked envelope at 120 beats per
// minute and a little pink noise: peaks near -3 dBFS, slightly different per channel.
inline std::vector<double> MusicLike(int channel) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  constexpr double kBeatFrames = kWorkloadRate / 2.0;
  constexpr double kChordHz[] = {220.0, 277.18, 329.63};
  constexpr double kBassHz = 55.0;
  const std::vector<double> noise = PinkNoise(channel + 2);
  std::vector<double> out(kWorkloadFrames);
  for (int i = 0; i < kWorkloadFrames; ++i) {
    const double t = i / kWorkloadRate;
    const double envelope = std::exp(-6.0 * std::fmod(i, kBeatFrames) / kWorkloadRate);
    double chord = 0.0;
    for (double hz : kChordHz)
      for (int partial = 1; partial <= 4; ++partial)
        chord += std::sin(kTwoPi * hz * partial * t + channel) / (partial * partial);
    const double bass = std::sin(kTwoPi * kBassHz * t);
    out[i] = 0.25 * bass + 0.1 * envelope * chord + 0.2 * noise[i];
  }
  return out;
}

inline std::vector<double> Tone(int channel) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  constexpr double kToneHz = 440.0;
  constexpr double kAmplitude = 0.25;
  std::vector<double> out(kWorkloadFrames);
  for (int i = 0; i < kWorkloadFrames; ++i)
    out[i] = kAmplitude * (channel == 0 ? std::sin(kTwoPi * kToneHz * i / kWorkloadRate)
                                        : std::cos(kTwoPi * kToneHz * i / kWorkloadRate));
  return out;
}

inline std::vector<double> WorkloadSignal(Workload w, int channel) {
  switch (w) {
  case Workload::kTone:
    return Tone(channel);
  case Workload::kPink:
    return PinkNoise(channel);
  case Workload::kMusic:
    return MusicLike(channel);
  }
  return {};
}

} // namespace velmbench
