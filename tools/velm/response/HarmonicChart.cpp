/*
 * Names harmonics as ordinals: 2 gives "2nd", 3 "3rd", others "th".
 */
#include "HarmonicChart.h"

namespace velmtool {

std::string HarmonicName(int harmonic) {
  const char* suffix = harmonic == 2 ? "nd" : harmonic == 3 ? "rd" : "th";
  return std::to_string(harmonic) + suffix;
}

} // namespace velmtool
