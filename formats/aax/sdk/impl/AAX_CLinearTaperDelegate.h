#pragma once
// Linear taper between a minimum and a maximum. Real values are rounded to 1 / RealPrecision
// (halfway cases up) before the clamp; RealPrecision 1 rounds to whole numbers.

#include <cmath>

#include "AAX_ITaperDelegate.h"

template <typename T, int RealPrecision = 1000>
class AAX_CLinearTaperDelegate final : public AAX_ITaperDelegate<T> {
public:
  AAX_CLinearTaperDelegate(T minValue, T maxValue) : mMin(minValue), mMax(maxValue) {}

  T GetMinimumValue() const override { return mMin; }
  T GetMaximumValue() const override { return mMax; }
  T ConstrainRealValue(T value) const override { return Constrain(static_cast<double>(value)); }

  T NormalizedToReal(double normalized) const override {
    return Constrain(normalized * (static_cast<double>(mMax) - static_cast<double>(mMin)) +
                     static_cast<double>(mMin));
  }

  double RealToNormalized(T real) const override {
    if (mMax == mMin) return 0.5;
    const double range = static_cast<double>(mMax) - static_cast<double>(mMin);
    return (static_cast<double>(ConstrainRealValue(real)) - static_cast<double>(mMin)) / range;
  }

private:
  // Rounds, then clamps in double precision so that the conversion to T is always in range; a
  // NaN becomes the minimum.
  T Constrain(double value) const {
    double v = value;
    if constexpr (RealPrecision > 0) v = std::floor(v * RealPrecision + 0.5) / RealPrecision;
    const double lo = static_cast<double>(mMin < mMax ? mMin : mMax);
    const double hi = static_cast<double>(mMin < mMax ? mMax : mMin);
    if (!(v >= lo)) v = lo;
    if (v > hi) v = hi;
    return static_cast<T>(v);
  }

  T mMin;
  T mMax;
};
