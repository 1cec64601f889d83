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
  void Add(double sinTerm, double cosTerm, double x) {
    mSs += sinTerm * sinTerm;
    mCc += cosTerm * cosTerm;
    mSc += sinTerm * cosTerm;
    mXs += x * sinTerm;
    mXc += x * cosTerm;
  }

  double Amplitude() const {
    if (mSs < kDegenerateShare * mCc) return std::fabs(mXc / mCc);
    if (mCc < kDegenerateShare * mSs) return std::fabs(mXs / mSs);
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
  const long long settleFrames = std::max<long long>(
      settings.minSettleFrames, std::llround(settings.settleSeconds * sampleRate));
  const double periods = std::max(1.0, std::ceil(settings.measureSeconds * freqHz));
  const long long measureFrames =
      std::max<long long>(1, std::llround(periods * sampleRate / freqHz));
  return {settleFrames, settleFrames + measureFrames};
}

double MeasureToneGain(const MonoRenderer& render, double sampleRate, double freqHz,
                       const ToneSettings& settings) {
  const double omega = kTwoPi * freqHz / sampleRate; // radians per frame
  const auto [settleFrames, totalFrames] = ToneSpanFor(settings, sampleRate, freqHz);

  SinusoidFit inputFit, outputFit;
  std::vector<double> in(settings.blockFrames), out(settings.blockFrames);
  for (long long start = 0; start < totalFrames; start += settings.blockFrames) {
    const int n = static_cast<int>(std::min<long long>(settings.blockFrames, totalFrames - start));
    for (int i = 0; i < n; ++i)
      in[i] = settings.amplitude * std::sin(omega * static_cast<double>(start + i) + kStartPhase);
    render(in.data(), out.data(), n);
    for (int i = 0; i < n; ++i) {
      const long long frame = start + i;
      if (frame < settleFrames) continue;
      const double phase = omega * static_cast<double>(frame);
      const double sinTerm = std::sin(phase);
      const double cosTerm = std::cos(phase);
      inputFit.Add(sinTerm, cosTerm, in[i]);
      outputFit.Add(sinTerm, cosTerm, out[i]);
    }
  }
  return outputFit.Amplitude() / inputFit.Amplitude();
}

double GainToDb(double gain) {
  return 20.0 * std::log10(gain);
}

} // namespace iplug
