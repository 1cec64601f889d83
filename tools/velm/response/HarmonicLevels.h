#pragma once
// The harmonics a processor adds to a sine: a tone of the given level runs until everything has
// settled, then the fundamental, its harmonics and the DC offset are fitted together by least
// squares over whole periods of the tone.

#include <vector>

#include "ToneResponse.h"

namespace velmtool {

/** Highest harmonic measured: the 2nd to this one are reported. */
inline constexpr int kMaxHarmonic = 5;

struct HarmonicLevels {
  double fundamental = 0.0; // output amplitude at the tone's frequency, full scale = 1
  // Amplitudes of harmonics 2..kMaxHarmonic (index 0 is the 2nd); negative for a harmonic at or
  // above half the rate, which the output cannot hold.
  std::vector<double> harmonics;
};

/**
 * Measures `render` (just set up) with a sine of `amplitude` (full scale 1) at `freqHz`
 * (0 < freqHz < sampleRate / 2). The settle and measure times and block size of `settings` apply;
 * its amplitude does not.
 */
HarmonicLevels MeasureHarmonics(const iplug::MonoRenderer& render, double sampleRate, double freqHz,
                                double amplitude, const iplug::ToneSettings& settings = {});

} // namespace velmtool
