/*
 * Paints a response picture into a caller's buffer of opaque ARGB32 words. It fills the panel,
 * blends a 0 dB line and the decade lines, then, when the gains match the frequencies, draws an
 * antialiased curve with a faint fill below it. Columns map to log frequency, rows linearly to dB
 * with maxDb at row 0. With no gains only the panel and grid appear.
 */
#include "ResponseImage.h"

#include <algorithm>
#include <cmath>

namespace velmlv2 {

namespace {

constexpr double kCurveHalfWidthPx = 0.75; // a line 1.5 pixels wide
constexpr double kFillOpacity = 0.18;      // under the curve
constexpr double kGridOpacity = 0.5;       // the 0 dB line
constexpr double kDecadeOpacity = 0.22;    // 100 Hz, 1 kHz, 10 kHz
constexpr double kDecadesHz[] = {100.0, 1000.0, 10000.0};
constexpr uint32_t kOpaque = 0xff000000u;

double Channel(uint32_t rgb, int shift) {
  return static_cast<double>((rgb >> shift) & 0xffu);
}

/** `over` at `opacity` (0..1) on the opaque pixel `under`. */
uint32_t Blend(uint32_t under, uint32_t overRgb, double opacity) {
  // Each channel is mixed linearly and rounded: white over black at 0.5 gives 128 (127.5 rounded),
  // and alpha stays opaque.
  const double a = std::clamp(opacity, 0.0, 1.0);
  uint32_t out = kOpaque;
  for (const int shift : {16, 8, 0}) {
    const double c = Channel(under, shift) * (1.0 - a) + Channel(overRgb, shift) * a;
    out |= static_cast<uint32_t>(std::lround(c)) << shift;
  }
  return out;
}

/** The measured gain at `hz`, interpolated over log frequency, held beyond the ends. */
double GainAt(std::span<const double> freqsHz, std::span<const double> gainsDb, double hz) {
  if (hz <= freqsHz.front()) return gainsDb.front();
  if (hz >= freqsHz.back()) return gainsDb.back();
  // Here hz lies strictly between the ends, so i runs from 1 to size − 1. Neighbours at 100 and
  // 200 Hz with hz ≈ 141.4 give t = 0.5.
  const size_t i =
      static_cast<size_t>(std::upper_bound(freqsHz.begin(), freqsHz.end(), hz) - freqsHz.begin());
  const double t = std::log(hz / freqsHz[i - 1]) / std::log(freqsHz[i] / freqsHz[i - 1]);
  return gainsDb[i - 1] + t * (gainsDb[i] - gainsDb[i - 1]);
}

/** Share of pixel row `row` (covering row..row+1) that lies inside [top, bottom]. */
double Coverage(int row, double top, double bottom) {
  // Row 3 covers 3..4, so top 3.25 and bottom 5 give 0.75. Rows wholly outside give 0.
  return std::max(0.0, std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row)));
}

} // namespace

void DrawResponseImage(std::span<const double> freqsHz, std::span<const double> gainsDb,
                       const ResponseImageStyle& style, uint32_t* pixels, int width, int height,
                       int strideWords) {
  if (!pixels || width <= 0 || height <= 0) return;
  const uint32_t panel = kOpaque | (style.panelRgb & 0xffffffu);
  const double logSpan = std::log(style.maxHz / style.minHz);
  const auto columnHz = [&](double x) { return style.minHz * std::exp(logSpan * x / width); };
  const auto rowOf = [&](double db) {
    // With -12..24 dB over 100 rows, 0 dB lands at 24 / 36 × 99 = 66.
    return (style.maxDb - db) / (style.maxDb - style.minDb) * (height - 1);
  };
  auto row = [&](int y) { return pixels + static_cast<ptrdiff_t>(y) * strideWords; };

  for (int y = 0; y < height; ++y)
    std::fill(row(y), row(y) + width, panel);
  const int zeroRow = static_cast<int>(std::lround(rowOf(0.0)));
  if (zeroRow >= 0 && zeroRow < height)
    for (int x = 0; x < width; ++x)
      row(zeroRow)[x] = Blend(row(zeroRow)[x], style.gridRgb, kGridOpacity);
  for (const double hz : kDecadesHz) {
    // Truncates to a column: for 20 Hz–20 kHz over 200 columns, 100 Hz gives ln 5 / ln 1000 × 200
    // ≈ 46.6, which is column 46.
    const int x = static_cast<int>(std::log(hz / style.minHz) / logSpan * width);
    if (x >= 0 && x < width)
      for (int y = 0; y < height; ++y)
        row(y)[x] = Blend(row(y)[x], style.gridRgb, kDecadeOpacity);
  }

  const bool measured = !freqsHz.empty() && freqsHz.size() == gainsDb.size();
  if (!measured) return;
  for (int x = 0; x < width; ++x) {
    const double yLeft = rowOf(GainAt(freqsHz, gainsDb, columnHz(x)));
    const double yRight = rowOf(GainAt(freqsHz, gainsDb, columnHz(x + 1.0)));
    // The line band spans the gains at the column's two edges, widened by the half width. The +0.5
    // centres a value on its pixel row.
    const double top = std::min(yLeft, yRight) - kCurveHalfWidthPx + 0.5;
    const double bottom = std::max(yLeft, yRight) + kCurveHalfWidthPx + 0.5;
    const double middle = 0.5 * (yLeft + yRight) + 0.5;
    for (int y = std::max(0, static_cast<int>(top)); y < height; ++y) {
      uint32_t& p = row(y)[x];
      // The fill runs from the curve's middle down to the bottom, partly covering the row that
      // holds the middle. The line is then blended over it.
      p = Blend(p, style.curveRgb, kFillOpacity * Coverage(y, middle, height));
      p = Blend(p, style.curveRgb, Coverage(y, top, bottom));
    }
  }
}

} // namespace velmlv2
