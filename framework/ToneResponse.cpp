/*
 * Measures a renderer's gain at one frequency by least-squares fitting a sine and a cosine of the
 * tone to the input and to the output, then dividing the fitted amplitudes. ToneSpanFor fixes the
 * frame counts. ToneSignal precomputes the input and the fit terms once. MeasureToneGain then
 * feeds that input through the renderer in blocks and fits only the frames past the settle point.
 */
#include "ToneResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace iplug {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The tone starts at 45 degrees, so it has samples even exactly at the Nyquist frequency,
// where sin(pi n) vanishes.
constexpr double kStartPhase = 0.7853981633974483;
// Below this share of the other column's energy, a column of the fit is taken as absent
// (the sine column at the Nyquist frequency).
constexpr double kDegenerateShare = 1e-9;

// Least-squares fit of x[n] ~ a sin(wn) + b cos(wn), accumulated sample by sample.
class SinusoidFit {
public:
  // Accumulates the sums of the 2x2 normal equations, so the order in which samples arrive does
  // not change the result.
  void Add(double sinTerm, double cosTerm, double x) {
    mSs += sinTerm * sinTerm;
    mCc += cosTerm * cosTerm;
    mSc += sinTerm * cosTerm;
    mXs += x * sinTerm;
    mXc += x * cosTerm;
  }

  double Amplitude() const {
    // When one column carries almost no energy, the other is fitted alone, since the determinant
    // would be near zero.
    if (mSs < kDegenerateShare * mCc) return std::fabs(mXc / mCc);
    if (mCc < kDegenerateShare * mSs) return std::fabs(mXs / mSs);
    // Cramer's rule; the amplitude is the length of (a, b), whatever the phase.
    const double det = mSs * mCc - mSc * mSc;
    const double a = (mXs * mCc - mXc * mSc) / det;
    const double b = (mXc * mSs - mXs * mSc) / det;
    return std::hypot(a, b);
  }

private:
  double mSs = 0.0, mCc = 0.0, mSc = 0.0, mXs = 0.0, mXc = 0.0;
};

} // namespace

ToneSpan ToneSpanFor(const ToneSettings& settings, double sampleRate, double freqHz) {
  // Settling takes the longer of the two: at 48 kHz, 0.5 s gives 24000 frames, above the 16384
  // minimum.
  const long long settleFrames = std::max<long long>(
      settings.minSettleFrames, std::llround(settings.settleSeconds * sampleRate));
  // The window rounds up to whole periods: 1 kHz over 0.1 s gives 100 periods, which is 4800
  // frames at 48 kHz.
  const double periods = std::max(1.0, std::ceil(settings.measureSeconds * freqHz));
  const long long measureFrames =
      std::max<long long>(1, std::llround(periods * sampleRate / freqHz));
  return {settleFrames, settleFrames + measureFrames};
}

ToneSignal::ToneSignal(double sampleRate, double freqHz, const ToneSettings& settings)
    : mSettings(settings), mSpan(ToneSpanFor(settings, sampleRate, freqHz)) {
  const double omega = kTwoPi * freqHz / sampleRate; // radians per frame
  const auto nFrames = static_cast<size_t>(mSpan.totalFrames);
  const auto nMeasured = static_cast<size_t>(mSpan.totalFrames - mSpan.settleFrames);
  mInput.resize(nFrames);
  for (size_t frame = 0; frame < nFrames; ++frame)
    mInput[frame] = settings.amplitude * std::sin(omega * static_cast<double>(frame) + kStartPhase);
  mSin.resize(nMeasured);
  mCos.resize(nMeasured);
  SinusoidFit inputFit;
  for (size_t i = 0; i < nMeasured; ++i) {
    const long long frame = mSpan.settleFrames + static_cast<long long>(i);
    const double phase = omega * static_cast<double>(frame);
    mSin[i] = std::sin(phase);
    mCos[i] = std::cos(phase);
    inputFit.Add(mSin[i], mCos[i], mInput[static_cast<size_t>(frame)]);
  }
  mInputAmplitude = inputFit.Amplitude();
}

double MeasureToneGain(const MonoRenderer& render, const ToneSignal& tone) {
  const int blockFrames = tone.Settings().blockFrames;
  const long long settleFrames = tone.SettleFrames(), totalFrames = tone.TotalFrames();
  SinusoidFit outputFit;
  std::vector<double> out(blockFrames);
  for (long long start = 0; start < totalFrames; start += blockFrames) {
    const int n = static_cast<int>(std::min<long long>(blockFrames, totalFrames - start));
    render(tone.Input() + start, out.data(), n);
    // The loop starts at the first frame past settling, or at 0 once settling lies behind. A block
    // wholly inside the settle stretch starts at n and fits nothing.
    for (int i = std::max(0, static_cast<int>(std::min<long long>(n, settleFrames - start))); i < n;
         ++i) {
      const auto measured = static_cast<size_t>(start + i - settleFrames);
      outputFit.Add(tone.SinTerms()[measured], tone.CosTerms()[measured], out[i]);
    }
  }
  return outputFit.Amplitude() / tone.InputAmplitude();
}

double MeasureToneGain(const MonoRenderer& render, double sampleRate, double freqHz,
                       const ToneSettings& settings) {
  return MeasureToneGain(render, ToneSignal(sampleRate, freqHz, settings));
}

double GainToDb(double gain) {
  return 20.0 * std::log10(gain);
}

} // namespace iplug
