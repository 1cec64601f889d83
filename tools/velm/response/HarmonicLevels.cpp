/*
 * Measures the harmonics a renderer adds by feeding it a sine in blocks and fitting the settled
 * output, by least squares, to a DC term plus a sine and cosine pair for each harmonic below half
 * the rate. LinearFit accumulates the normal equations one output sample at a time, so memory
 * stays fixed however long the tone runs, and solves them once at the end. Each harmonic's
 * amplitude is the hypotenuse of its sine and cosine coefficients.
 */
#include "HarmonicLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmtool {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kStartPhase = 0.7853981633974483; // as the gain measurement
// Columns: DC, then sine and cosine of each harmonic 1..kMaxHarmonic.
constexpr int kMaxColumns = 1 + 2 * kMaxHarmonic;

// Normal equations of a least-squares fit, solved by elimination with partial pivoting.
class LinearFit {
public:
  // nColumns must not exceed kMaxColumns, since the matrices are fixed-size arrays.
  explicit LinearFit(int nColumns) : mN(nColumns) {}

  // Adds row times its transpose to A and row times y to B, so after every sample A x = B holds
  // the normal equations of the fit.
  void Add(const double* row, double y) {
    for (int i = 0; i < mN; ++i) {
      for (int j = 0; j < mN; ++j)
        mA[i][j] += row[i] * row[j];
      mB[i] += row[i] * y;
    }
  }

  // Gauss-Jordan elimination on a copy, so the fit can still be solved again: each pivot column is
  // cleared from every other row, leaving a diagonal system. A zero pivot skips its elimination,
  // and that unknown comes out as 0.
  std::vector<double> Solve() const {
    double a[kMaxColumns][kMaxColumns + 1];
    for (int i = 0; i < mN; ++i) {
      std::copy(mA[i], mA[i] + mN, a[i]);
      a[i][mN] = mB[i];
    }
    for (int col = 0; col < mN; ++col) {
      int pivot = col;
      for (int r = col + 1; r < mN; ++r)
        if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
      std::swap(a[col], a[pivot]);
      for (int r = 0; r < mN; ++r) {
        if (r == col || a[col][col] == 0.0) continue;
        const double f = a[r][col] / a[col][col];
        for (int c = col; c <= mN; ++c)
          a[r][c] -= f * a[col][c];
      }
    }
    std::vector<double> x(mN);
    for (int i = 0; i < mN; ++i)
      x[i] = a[i][i] != 0.0 ? a[i][mN] / a[i][i] : 0.0;
    return x;
  }

private:
  int mN;
  double mA[kMaxColumns][kMaxColumns] = {};
  double mB[kMaxColumns] = {};
};

} // namespace

HarmonicLevels MeasureHarmonics(const iplug::MonoRenderer& render, double sampleRate, double freqHz,
                                double amplitude, const iplug::ToneSettings& settings) {
  const double omega = kTwoPi * freqHz / sampleRate;
  // Harmonics below half the rate are fitted; the others cannot appear in the output.
  int nFitted = 1;
  // For example, at 48000 Hz with a 5000 Hz tone, the 2nd to 4th harmonics (10, 15, 20 kHz) lie
  // under 24000 Hz, but 25000 Hz does not, so nFitted stops at 4 and the 5th is reported as -1.
  while (nFitted < kMaxHarmonic && (nFitted + 1) * freqHz < sampleRate / 2)
    ++nFitted;
  const int nColumns = 1 + 2 * nFitted;

  const auto [settleFrames, totalFrames] = iplug::ToneSpanFor(settings, sampleRate, freqHz);

  LinearFit fit(nColumns);
  std::vector<double> in(settings.blockFrames), out(settings.blockFrames);
  double row[kMaxColumns];
  for (long long start = 0; start < totalFrames; start += settings.blockFrames) {
    const int n = static_cast<int>(std::min<long long>(settings.blockFrames, totalFrames - start));
    for (int i = 0; i < n; ++i)
      in[i] = amplitude * std::sin(omega * static_cast<double>(start + i) + kStartPhase);
    render(in.data(), out.data(), n);
    for (int i = 0; i < n; ++i) {
      const long long frame = start + i;
      // Frames before settleFrames are still rendered, so the processor's state can settle, but
      // they are not fitted.
      if (frame < settleFrames) continue;
      row[0] = 1.0;
      // The basis starts at phase 0 without kStartPhase; any phase offset only shifts weight
      // between a harmonic's sine and cosine coefficients, which leaves their hypotenuse
      // unchanged.
      for (int h = 1; h <= nFitted; ++h) {
        const double phase = h * omega * static_cast<double>(frame);
        row[2 * h - 1] = std::sin(phase);
        row[2 * h] = std::cos(phase);
      }
      fit.Add(row, out[i]);
    }
  }
  const std::vector<double> x = fit.Solve();
  HarmonicLevels levels;
  // x[1] and x[2] are the fundamental's sine and cosine coefficients; x[0], the DC offset, is not
  // reported.
  levels.fundamental = std::hypot(x[1], x[2]);
  for (int h = 2; h <= kMaxHarmonic; ++h)
    levels.harmonics.push_back(h <= nFitted ? std::hypot(x[2 * h - 1], x[2 * h]) : -1.0);
  return levels;
}

} // namespace velmtool
