/*
 * Draws the harmonics bar chart with cairo. It scans every series for the finite dBc range that
 * sizes the value axis, divides the plot width into one slot per harmonic, and places the bars of
 * all series side by side within each slot's central share. Bars rise from the bottom of the plot
 * area to their level. Non-finite levels leave a gap, and a value is printed above any bar wide
 * enough to hold it.
 */
#include "HarmonicPlot.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

#include "PlotStyle.h"

namespace velmtool {

namespace {

constexpr double kMinSpanDb = 24.0;
constexpr double kHeadroomDb = 3.0;
// Share of a harmonic's slot the bars take; the rest separates the groups.
constexpr double kGroupShare = 0.72;
// Bars narrower than this get no value written above them.
constexpr double kMinLabelledBarWidth = 22.0;
constexpr double kValueTextSize = 9.5;

} // namespace

void DrawHarmonicChart(PlotCanvas& canvas, const HarmonicChart& chart) {
  cairo_t* cr = canvas.Context();
  DrawPage(cr, canvas.Width(), canvas.Height(), chart.title, chart.subtitle);
  const PlotArea area = DataArea(canvas.Width(), canvas.Height());

  // lowest starts at 0, so the axis always includes 0 dBc; highest starts below any level, so that
  // with no finite level the check below sets it to 0.
  double lowest = 0.0, highest = -1e300;
  size_t nHarmonics = 0;
  for (const HarmonicSeries& series : chart.series) {
    nHarmonics = std::max(nHarmonics, series.levelsDbc.size());
    for (double level : series.levelsDbc)
      if (std::isfinite(level)) {
        lowest = std::min(lowest, level);
        highest = std::max(highest, level);
      }
  }
  if (highest < lowest) highest = lowest;
  const ValueAxis axis = RoundAxis(lowest - kHeadroomDb, highest + kHeadroomDb, kMinSpanDb);
  DrawValueGrid(cr, area, axis, "Level (dBc)");
  DrawBottomLabel(cr, area, "Harmonic");

  const int count = static_cast<int>(chart.series.size());
  // For example, a 600-wide area with 4 harmonics and 3 series gives 150-wide slots and 36-wide
  // bars (150 × 0.72 / 3), with each group starting 21 into its slot.
  const double slot = area.width / std::max<size_t>(1, nHarmonics);
  const double barWidth = slot * kGroupShare / std::max(1, count);
  for (size_t h = 0; h < nHarmonics; ++h) {
    const double groupLeft = area.left + slot * h + slot * (1.0 - kGroupShare) / 2.0;
    DrawCategoryLabel(cr, area, area.left + slot * (h + 0.5),
                      HarmonicName(static_cast<int>(h) + 2));
    for (int s = 0; s < count; ++s) {
      const double level =
          h < chart.series[s].levelsDbc.size() ? chart.series[s].levelsDbc[h] : NAN;
      const double x = groupLeft + barWidth * s;
      if (!std::isfinite(level)) continue;
      // Levels under the axis's low end are clamped to it, so the bar is never drawn past the
      // axis.
      const double y = ValueToY(area, axis, std::max(level, axis.low));
      SetCurveStyle(cr, s, count);
      // Inset by one unit on each side, which leaves a gap between neighbouring bars.
      cairo_rectangle(cr, x + 1.0, y, barWidth - 2.0, area.Bottom() - y);
      cairo_fill(cr);
      if (barWidth < kMinLabelledBarWidth) continue;
      char text[32];
      std::snprintf(text, sizeof text, "%.0f", level);
      cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
      DrawText(cr, text, x + barWidth / 2.0, y - 8.0, 0.5, kValueTextSize);
    }
  }
  std::vector<LegendEntry> legend;
  for (const HarmonicSeries& series : chart.series)
    legend.push_back({series.label, true});
  // The legend sits over the tallest bars otherwise: move it to the right-hand end.
  PlotArea legendArea = area;
  // The legend gets at most half the area's width, or 180, whichever is less.
  legendArea.left = area.Right() - std::min(area.width / 2.0, 180.0);
  DrawLegend(cr, legendArea, legend);
  DrawFrame(cr, area);
}

} // namespace velmtool
