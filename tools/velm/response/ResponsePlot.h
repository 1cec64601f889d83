#pragma once
// The frequency response chart drawn: the curves with decade and dB grid lines and a legend.

#include "PlotCanvas.h"
#include "ResponseChart.h"

namespace velmtool {

/** Draws the chart over the whole canvas. */
void DrawResponseChart(PlotCanvas& canvas, const ResponseChart& chart);

} // namespace velmtool
