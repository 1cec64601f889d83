#pragma once
// A number in fixed-point notation with Precision digits after the point (none, and no point,
// for Precision 0), followed by SpaceAfter spaces. Typed text is read as a number.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "AAX_IDisplayDelegate.h"

template <typename T, unsigned Precision = 2, unsigned SpaceAfter = 0>
class AAX_CNumberDisplayDelegate final : public AAX_IDisplayDelegate<T> {
public:
  bool ValueToString(T value, std::string& text) const override {
    text = Format(value);
    text.append(SpaceAfter, ' ');
    return true;
  }

  /** The number cut to `maxNumChars`, without a dangling point; the spaces only if they fit. */
  bool ValueToString(T value, int32_t maxNumChars, std::string& text) const override {
    text.clear();
    if (maxNumChars <= 0) return true;
    const size_t maxChars = static_cast<size_t>(maxNumChars);
    text = Format(value);
    if (text.size() > maxChars) text.resize(maxChars);
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.size() + SpaceAfter <= maxChars) text.append(SpaceAfter, ' ');
    return true;
  }

  /** The leading number of the text (0 when there is none); integers keep the integer part. */
  bool StringToValue(const std::string& text, T& value) const override {
    double v = std::strtod(text.c_str(), nullptr);
    if constexpr (std::is_integral_v<T>) {
      constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
      constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
      v = std::isnan(v) ? 0.0 : std::trunc(v);
      v = v < lo ? lo : (v > hi ? hi : v);
    }
    value = static_cast<T>(v);
    return true;
  }

private:
  static std::string Format(T value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(Precision), static_cast<double>(value));
    return buf;
  }
};
