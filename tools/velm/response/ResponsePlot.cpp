/*
 * Draws a frequency response chart with cairo: the page and data area come from the plot style
 * helpers, then a logarithmic frequency grid, a gain grid fitted to the curves, the curves clipped
 * to the data area, a legend and a frame. Grid lines and curve points both go through FreqToX, so
 * they line up. The one gain axis is shared by the grid and the curve points for the same reason.
 */
#include "ResponsePlot.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "PlotStyle.h"

namespace velmtool {

namespace {

// Room above and below the curves on the gain axis, and the least span it shows.
constexpr double kMinGainSpanDb = 12.0;
constexpr double kGainHeadroomDb = 1.0;
// Labelled frequencies: 1, 2 and 5 of each decade.
constexpr int kLabelledMantissas[] = {1, 2, 5};

// Log scale: with minFreqHz 20 and maxFreqHz 20000, 200 Hz gives log(10)/log(1000) = 1/3, so it
// sits a third of the width from the left.
double FreqToX(const PlotArea& area, const ResponseChart& chart, double freq) {
  return area.left + std::log(freq / chart.minFreqHz) /
                         std::log(chart.maxFreqHz / chart.minFreqHz) * area.width;
}

std::string FreqLabel(double freq) {
  // Thousands are cut by integer division, so 1500 Hz reads "1k" and 2000 Hz reads "2k".
  const long long hz = std::llround(freq);
  return hz >= 1000 ? std::to_string(hz / 1000) + "k" : std::to_string(hz);
}

void DrawFrequencyGrid(cairo_t* cr, const PlotArea& area, const ResponseChart& chart) {
  cairo_set_line_width(cr, 1.0);
  // Decades start at 1 Hz, so every 1..9 multiple up to maxFreqHz is visited; those outside the
  // chart's range are skipped below.
  for (double decade = 1.0; decade <= chart.maxFreqHz; decade *= 10.0) {
    for (int mantissa = 1; mantissa <= 9; ++mantissa) {
      const double freq = decade * mantissa;
      // The 0.1 % slack keeps the end frequencies when decade * mantissa lands a rounding error
      // past minFreqHz or maxFreqHz.
      if (freq < chart.minFreqHz * 0.999 || freq > chart.maxFreqHz * 1.001) continue;
      // Snapping to the pixel centre keeps the 1-pixel line crisp instead of spread over two
      // columns.
      const double x = std::round(FreqToX(area, chart, freq)) + 0.5;
      // Decades stand out from the lines in between.
      const double grey = mantissa == 1 ? 0.80 : 0.92;
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_move_to(cr, x, area.top);
      cairo_line_to(cr, x, area.Bottom());
      cairo_stroke(cr);
      if (std::find(std::begin(kLabelledMantissas), std::end(kLabelledMantissas), mantissa) !=
          std::end(kLabelledMantissas))
        DrawCategoryLabel(cr, area, x, FreqLabel(freq));
    }
  }
}

} // namespace

void DrawResponseChart(PlotCanvas& canvas, const ResponseChart& chart) {
  cairo_t* cr = canvas.Context();
  DrawPage(cr, canvas.Width(), canvas.Height(), chart.title, chart.subtitle);
  const PlotArea area = DataArea(canvas.Width(), canvas.Height());

  // Starting both at 0 keeps 0 dB inside the axis even when every gain is positive or every gain
  // is negative.
  double lowest = 0.0, highest = 0.0;
  for (const ResponseCurve& curve : chart.curves)
    for (double gain : curve.gainsDb) {
      lowest = std::min(lowest, gain);
      highest = std::max(highest, gain);
    }
  const ValueAxis axis =
      RoundAxis(lowest - kGainHeadroomDb, highest + kGainHeadroomDb, kMinGainSpanDb);

  DrawFrequencyGrid(cr, area, chart);
  DrawValueGrid(cr, area, axis, "Gain (dB)");
  DrawBottomLabel(cr, area, "Frequency (Hz)");

  // The clip stops curves beyond the axis range from spilling over the labels; save and restore
  // remove it before the legend and frame are drawn.
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.width, area.height);
  cairo_clip(cr);
  const int count = static_cast<int>(chart.curves.size());
  for (int c = 0; c < count; ++c) {
    const ResponseCurve& curve = chart.curves[c];
    // Each curve's gainsDb must have one entry per chart.freqs entry, because the same index is
    // read from both.
    for (size_t i = 0; i < chart.freqs.size(); ++i) {
      const double x = FreqToX(area, chart, chart.freqs[i]);
      const double y = ValueToY(area, axis, curve.gainsDb[i]);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    // The style is picked from the curve's index and the number of curves, so a curve's look
    // depends on its position in chart.curves.
    SetCurveStyle(cr, c, count);
    cairo_stroke(cr);
  }
  cairo_restore(cr);

  std::vector<LegendEntry> legend;
  for (const ResponseCurve& curve : chart.curves)
    legend.push_back({curve.label, false});
  DrawLegend(cr, area, legend);
  DrawFrame(cr, area);
}

} // namespace velmtool
