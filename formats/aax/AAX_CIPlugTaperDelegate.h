#pragma once
// The host-side taper of a double parameter: the plug-in parameter's own mapping and constrain.

#include "AAX_ITaperDelegate.h"
#include "IParam.h"

template <typename T>
class AAX_CIPlugTaperDelegate final : public AAX_ITaperDelegate<T> {
public:
  /** `param` outlives the delegate (both belong to one instance). */
  explicit AAX_CIPlugTaperDelegate(const iplug::IParam& param) : mParam(param) {}

  T GetMinimumValue() const override { return static_cast<T>(mParam.GetMin()); }
  T GetMaximumValue() const override { return static_cast<T>(mParam.GetMax()); }
  T ConstrainRealValue(T value) const override { return static_cast<T>(mParam.Constrain(value)); }
  T NormalizedToReal(double normalized) const override {
    return static_cast<T>(mParam.FromNormalized(normalized));
  }
  double RealToNormalized(T real) const override { return mParam.ToNormalized(real); }

private:
  const iplug::IParam& mParam;
};
