#pragma once
// The harmonics chart: for the 2nd to 5th harmonic, one bar per measured setting with its level
// in dB relative to the fundamental (dBc).

#include <string>
#include <vector>

#include "PlotCanvas.h"

namespace velmtool {

struct HarmonicSeries {
  std::string label;             // legend text
  std::vector<double> levelsDbc; // 2nd, 3rd, ...; NaN where the harmonic cannot be measured
};

struct HarmonicChart {
  std::string title;
  std::string subtitle;
  std::vector<HarmonicSeries> series;
};

/** Draws the chart over the whole canvas. */
void DrawHarmonicChart(PlotCanvas& canvas, const HarmonicChart& chart);

/** "2nd", "3rd", "4th", "5th". */
std::string HarmonicName(int harmonic);

} // namespace velmtool
