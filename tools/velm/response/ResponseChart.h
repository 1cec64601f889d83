#pragma once
// What a frequency response chart shows: gain in dB over a logarithmic frequency axis, one curve
// per measured setting. Plain data: measured by the program, drawn by the drawing library.

#include <string>
#include <vector>

namespace velmtool {

struct ResponseCurve {
  std::string label;           // legend text
  std::vector<double> gainsDb; // one per frequency of the chart
};

struct ResponseChart {
  std::string title;
  std::string subtitle;
  std::vector<double> freqs; // Hz, ascending
  double minFreqHz = 20.0;
  double maxFreqHz = 20000.0;
  std::vector<ResponseCurve> curves;
};

/**
 * The frequencies a chart from minFreqHz to maxFreqHz is measured at: `perOctave` points per
 * octave, both ends included.
 */
std::vector<double> ChartFrequencies(double minFreqHz, double maxFreqHz, int perOctave);

} // namespace velmtool
