/*
 * Converts command-line text to numbers and back. Both parsers drop one leading '+', then require
 * from_chars to consume the whole remaining text. FormatNumber searches for the smallest %g
 * precision whose text ParseNumber reads back as the same double.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmtool {

namespace {

// from_chars takes no leading '+'; a user typing "+6" for a gain in dB means 6.
std::string_view WithoutPlus(const std::string& text) {
  std::string_view view(text);
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  return view;
}

constexpr int kMaxSignificantDigits = 17; // enough for any double to read back exactly

} // namespace

bool ParseNumber(const std::string& text, double& value) {
  const std::string_view view = WithoutPlus(text);
  double parsed = 0.0;
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), parsed);
  // Rejects a partial read ("1.5x" stops at 'x'), a value from_chars reports as out of range, and
  // "inf" or "nan", which from_chars accepts but which are not finite.
  if (ec != std::errc() || end != view.data() + view.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseWholeNumber(const std::string& text, int& value) {
  const std::string_view view = WithoutPlus(text);
  int parsed = 0;
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), parsed);
  if (ec != std::errc() || end != view.data() + view.size()) return false;
  value = parsed;
  return true;
}

std::string FormatNumber(double value) {
  char buf[32];
  // Example: 0.1 prints as "0.1" at 6 digits and reads back exactly, so the loop stops at once;
  // 0.1+0.2 needs all 17 ("0.30000000000000004"). Infinity and NaN never read back, because
  // ParseNumber refuses them, so buf keeps the 17-digit attempt.
  for (int digits = 6; digits <= kMaxSignificantDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    double back = 0.0;
    if (ParseNumber(buf, back) && back == value) break;
  }
  return buf;
}

} // namespace velmtool
