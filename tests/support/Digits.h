#pragma once
// Comparing against figures quoted to a number of significant digits.

#include <cmath>

#include <gtest/gtest.h>

namespace velmtest {

/** True when `actual` rounds to `expected` at `digits` significant digits. */
inline ::testing::AssertionResult MatchesToDigits(double actual, double expected, int digits) {
  const double exponent = std::floor(std::log10(std::fabs(expected)));
  // Half a unit in the last quoted digit, plus a hair for the decimal form of the quote itself.
  const double tolerance = 0.5 * std::pow(10.0, exponent - (digits - 1)) * (1.0 + 1e-6);
  if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " differs from " << expected << " at " << digits << " significant digits";
}

} // namespace velmtest
