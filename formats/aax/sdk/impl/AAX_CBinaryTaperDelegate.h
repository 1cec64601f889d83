#pragma once
// Two-state taper: any normalized value above 0 is on; on is 1.0 and off is 0.0.

#include "AAX_ITaperDelegate.h"

template <typename T>
class AAX_CBinaryTaperDelegate final : public AAX_ITaperDelegate<T> {
public:
  T GetMinimumValue() const override { return false; }
  T GetMaximumValue() const override { return true; }
  T ConstrainRealValue(T value) const override { return value; }
  T NormalizedToReal(double normalized) const override { return normalized > 0.0; }
  double RealToNormalized(T real) const override { return real ? 1.0 : 0.0; }
};
