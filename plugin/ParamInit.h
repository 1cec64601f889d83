#pragma once
// Parameters of the framework initialised from VELM's parameter table.

#include "IParam.h"
#include "VELMParams.h"

/** Initialises a parameter from its table entry: InitInt for integers, InitDouble otherwise. */
inline void InitParamFromSpec(iplug::IParam& param, const ParamSpec& spec) {
  if (spec.kind == ParamKind::Int)
    param.InitInt(spec.name, static_cast<int>(spec.defaultValue), static_cast<int>(spec.minValue),
                  static_cast<int>(spec.maxValue), spec.label);
  else
    param.InitDouble(spec.name, spec.defaultValue, spec.minValue, spec.maxValue, spec.step,
                     spec.label);
}
