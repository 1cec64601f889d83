#pragma once
// What the harmonics chart shows: for the 2nd to 5th harmonic, one bar per measured setting with
// its level in dB relative to the fundamental (dBc). Plain data, as ResponseChart.h.

#include <string>
#include <vector>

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

/** "2nd", "3rd", "4th", "5th". */
std::string HarmonicName(int harmonic);

} // namespace velmtool
