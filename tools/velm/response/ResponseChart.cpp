#include "ResponseChart.h"

#include <algorithm>
#include <cmath>

namespace velmtool {

std::vector<double> ChartFrequencies(double minFreqHz, double maxFreqHz, int perOctave) {
  // A span that is empty, inverted or not a number gets one step; a huge one is capped.
  constexpr double kMaxSteps = 1e6;
  const double steps = std::ceil(std::log2(maxFreqHz / minFreqHz) * perOctave);
  const int nSteps = steps >= 1.0 ? static_cast<int>(std::min(steps, kMaxSteps)) : 1;
  std::vector<double> freqs;
  for (int i = 0; i <= nSteps; ++i)
    freqs.push_back(minFreqHz * std::pow(maxFreqHz / minFreqHz, static_cast<double>(i) / nSteps));
  freqs.back() = maxFreqHz;
  return freqs;
}

} // namespace velmtool
