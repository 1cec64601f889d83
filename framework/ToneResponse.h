#pragma once
// The settled small-signal gain of a processor at one frequency, measured the way a bench
// measures it: a sine tone runs through the processor until everything has settled, then the
// amplitudes of input and output are fitted over whole periods of the tone.

#include <functional>

namespace iplug {

/** Processes one mono block: nFrames samples from `in` to `out`. */
using MonoRenderer = std::function<void(const double* in, double* out, int nFrames)>;

struct ToneSettings {
  // Small enough that VELM's nonlinear terms stay below 1e-6 of the output.
  double amplitude = 1e-4;
  // Control smoothing, the drive smoother and the 17.8 Hz pole have settled long before this.
  double settleSeconds = 0.5;
  // Per-sample smoothing needs this many frames whatever the rate.
  int minSettleFrames = 16384;
  // The fitted window spans at least this long, in whole periods of the tone.
  double measureSeconds = 0.1;
  int blockFrames = 512;
};

/** The frames a measurement at `freqHz` runs: settling first, then whole periods to fit. */
struct ToneSpan {
  long long settleFrames;
  long long totalFrames;
};
ToneSpan ToneSpanFor(const ToneSettings& settings, double sampleRate, double freqHz);

/**
 * Gain (linear) of `render` at `freqHz`, 0 < freqHz <= sampleRate / 2, for a renderer that has
 * just been set up. Runs settle + measure frames through it.
 */
double MeasureToneGain(const MonoRenderer& render, double sampleRate, double freqHz,
                       const ToneSettings& settings = {});

/** 20 log10(gain). */
double GainToDb(double gain);

} // namespace iplug
