#pragma once
// The settled small-signal gain of a processor at one frequency, measured the way a bench
// measures it: a sine tone runs through the processor until everything has settled, then the
// amplitudes of input and output are fitted over whole periods of the tone.

#include <functional>
#include <vector>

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
 * The test tone at one frequency, with what the fit needs of it: the input samples of the whole
 * run, the fit's sine and cosine terms over the measured frames and the input's fitted amplitude.
 * Computing it is most of a measurement's arithmetic, and it is the same for every processor
 * measured at that frequency: build it once and measure any number of renderers with it.
 * Read-only once built, so several threads may share it.
 */
class ToneSignal {
public:
  ToneSignal(double sampleRate, double freqHz, const ToneSettings& settings = {});

  const ToneSettings& Settings() const { return mSettings; }
  long long SettleFrames() const { return mSpan.settleFrames; }
  long long TotalFrames() const { return mSpan.totalFrames; }
  const double* Input() const { return mInput.data(); }  // TotalFrames() samples
  const double* SinTerms() const { return mSin.data(); } // per measured frame
  const double* CosTerms() const { return mCos.data(); }
  double InputAmplitude() const { return mInputAmplitude; }

private:
  ToneSettings mSettings;
  ToneSpan mSpan;
  std::vector<double> mInput, mSin, mCos;
  double mInputAmplitude = 0.0;
};

/**
 * Gain (linear) of `render` at the tone's frequency, for a renderer that has just been set up.
 * Runs settle + measure frames through it.
 */
double MeasureToneGain(const MonoRenderer& render, const ToneSignal& tone);

/**
 * The same for a tone used once: 0 < freqHz <= sampleRate / 2.
 */
double MeasureToneGain(const MonoRenderer& render, double sampleRate, double freqHz,
                       const ToneSettings& settings = {});

/** 20 log10(gain). */
double GainToDb(double gain);

} // namespace iplug
