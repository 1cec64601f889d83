/*
 * Synthesizes the demo material from fixed tables and formulas: four bars of A minor, F, C and G
 * at 128 BPM. Bass, chords and percussion are each summed by their own function into a shared pair
 * of double-precision channels, and every note restarts its envelope at its own start. The mix is
 * then scaled so that its largest sample reaches kPeak, and interleaved as float stereo. Nothing
 * depends on time or on a random source, so every call with the same rate gives the same samples.
 */
#include "DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmtool {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTempoBpm = 128.0;
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;
// About -9 dBFS: headroom for the +17 dB the strongest setting adds at the top.
constexpr double kPeak = 0.35;

// One chord per bar (MIDI notes) over a bass root: A minor, F, C, G.
constexpr int kChords[kBars][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
constexpr int kBassRoots[kBars] = {33, 29, 36, 31};
// Bass pattern in eighths: semitones above the root.
constexpr int kBassPattern[8] = {0, 0, 12, 0, 7, 0, 12, 10};

// MIDI note 69 is 440 Hz and each semitone is a factor of 2^(1/12): note 57 gives 220 Hz, and note
// 33 gives 55 Hz.
double NoteHz(int midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// xorshift32: a fixed noise sequence on every machine.
class Noise {
public:
  double Next() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    // mState / 2^31 spans 0 to just under 2, so the result lies in -1..1.
    return static_cast<double>(mState) / 2147483648.0 - 1.0; // -1..1
  }

private:
  uint32_t mState = 0x9E3779B9u;
};

struct Stereo {
  std::vector<double> left, right;
  // The two shares always add up to x: pan 0 puts half on each side, and pan -1 puts everything on
  // the left.
  void Add(size_t i, double x, double pan) { // pan -1 (left) .. 1 (right)
    left[i] += x * (1.0 - pan) * 0.5;
    right[i] += x * (1.0 + pan) * 0.5;
  }
};

// A band-limited sawtooth-like tone: the first few harmonics at 1/k.
double SawTone(double phase, int harmonics) {
  double x = 0.0;
  for (int k = 1; k <= harmonics; ++k)
    x += std::sin(k * phase) / k;
  return x;
}

void AddBass(Stereo& out, double rate, size_t eighthFrames) {
  for (int bar = 0; bar < kBars; ++bar)
    for (int step = 0; step < 8; ++step) {
      // The last step, bar 3 step 7, starts 31 eighths in and ends at 32 eighths, the end of the
      // mix, so every index stays in range.
      const size_t start = (static_cast<size_t>(bar) * 8 + step) * eighthFrames;
      const double hz = NoteHz(kBassRoots[bar] + kBassPattern[step]);
      for (size_t i = 0; i < eighthFrames; ++i) {
        const double t = i / rate;
        // A 5 ms linear attack keeps each note's start from clicking; the note then decays with a
        // 0.15 s time constant.
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.15);
        out.Add(start + i, 0.45 * env * SawTone(kTwoPi * hz * t, 6), 0.0);
      }
    }
}

void AddChords(Stereo& out, double rate, size_t barFrames) {
  for (int bar = 0; bar < kBars; ++bar)
    for (int voice = 0; voice < 3; ++voice) {
      const double hz = NoteHz(kChords[bar][voice]);
      // Voices 0, 1 and 2 sit at pan -0.5, 0 and 0.5.
      const double pan = (voice - 1) * 0.5;
      for (size_t i = 0; i < barFrames; ++i) {
        const double t = i / rate;
        const double env = std::min(1.0, t / 0.05) * std::exp(-t / 1.2);
        const double phase = kTwoPi * hz * t;
        // The fundamental plus its 2nd and 3rd harmonics, at 1/4 and 1/9 of its level.
        const double tone = std::sin(phase) + std::sin(2 * phase) / 4 + std::sin(3 * phase) / 9;
        out.Add(static_cast<size_t>(bar) * barFrames + i, 0.12 * env * tone, pan);
      }
    }
}

void AddPercussion(Stereo& out, double rate, size_t eighthFrames) {
  // One generator serves the whole pattern, so the bursts differ from step to step while the
  // sequence as a whole repeats on every call.
  Noise noise;
  const int eighths = kBars * 8;
  for (int step = 0; step < eighths; ++step) {
    const size_t start = static_cast<size_t>(step) * eighthFrames;
    const bool kick = step % 4 == 0;     // beats 1 and 3
    const bool backbeat = step % 4 == 2; // beats 2 and 4: the snare
    // previous is reset at each step, so each burst's first difference is the raw noise value.
    double previous = 0.0;
    for (size_t i = 0; i < eighthFrames; ++i) {
      const double t = i / rate;
      const double n = noise.Next();
      const double hiss = n - previous; // first difference: a bright noise for the hat
      previous = n;
      out.Add(start + i, 0.08 * hiss * std::exp(-t / 0.02), 0.4);
      if (kick) {
        // The kick's pitch starts at 120 Hz and falls toward 45 Hz with a 30 ms time constant.
        const double sweepHz = 45.0 + 75.0 * std::exp(-t / 0.03);
        out.Add(start + i, 0.8 * std::sin(kTwoPi * sweepHz * t) * std::exp(-t / 0.12), 0.0);
      }
      if (backbeat) {
        const double body = std::sin(kTwoPi * 180.0 * t) * std::exp(-t / 0.05);
        out.Add(start + i, 0.5 * (0.7 * n + 0.3 * body) * std::exp(-t / 0.08), -0.1);
      }
    }
  }
}

} // namespace

std::vector<float> MakeDemoSignal(int sampleRate) {
  const double rate = sampleRate;
  // At 48000 Hz an eighth is 48000*60/128/2 = 11250 frames, a bar 90000 and the four bars 360000
  // frames (7.5 s); lround keeps other rates to whole frames.
  const size_t eighthFrames = static_cast<size_t>(std::lround(rate * 60.0 / kTempoBpm / 2.0));
  const size_t barFrames = eighthFrames * 2 * kBeatsPerBar;
  const size_t nFrames = barFrames * kBars;

  Stereo mix{std::vector<double>(nFrames), std::vector<double>(nFrames)};
  AddBass(mix, rate, eighthFrames);
  AddChords(mix, rate, barFrames);
  AddPercussion(mix, rate, eighthFrames);

  double peak = 0.0;
  for (size_t i = 0; i < nFrames; ++i)
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  // An all-silent mix (peak 0) stays silent instead of dividing by zero.
  const double scale = peak > 0.0 ? kPeak / peak : 0.0;

  // Left samples go at even indices and right samples at odd ones.
  std::vector<float> interleaved(nFrames * kDemoChannels);
  for (size_t i = 0; i < nFrames; ++i) {
    interleaved[i * kDemoChannels] = static_cast<float>(mix.left[i] * scale);
    interleaved[i * kDemoChannels + 1] = static_cast<float>(mix.right[i] * scale);
  }
  return interleaved;
}

} // namespace velmtool
