#pragma once
// The harmonics chart drawn: grouped bars per harmonic with their values and a legend.

#include "HarmonicChart.h"
#include "PlotCanvas.h"

namespace velmtool {

/** Draws the chart over the whole canvas. */
void DrawHarmonicChart(PlotCanvas& canvas, const HarmonicChart& chart);

} // namespace velmtool
