#pragma once
// VELM's parameter table: the one place where names, ranges, defaults, steps and labels live.
// The instance, the host-side parameters, the saved state order and the editor derive from it.

#include "IParam.h"

enum EParams { kAmount = 0, kArea, kMix, kVolume, kBypass, kNumParams };

struct ParamSpec {
  const char* name;
  iplug::IParam::EParamType kind; // kTypeDouble or kTypeInt
  double defaultValue;            // plain value
  double minValue;
  double maxValue;
  double step; // also sets the display precision; quantises only stepped (integer) parameters
  const char* label;
};

inline constexpr ParamSpec kParamTable[kNumParams] = {
    {"Amount", iplug::IParam::kTypeDouble, 0.0, 0.0, 10.0, 0.1, ""},
    {"Area", iplug::IParam::kTypeDouble, 50.0, 0.0, 100.0, 50.0, "%"},
    {"Mix", iplug::IParam::kTypeDouble, 100.0, 0.0, 100.0, 50.0, "%"},
    {"Volume", iplug::IParam::kTypeDouble, 0.0, -18.0, 18.0, 0.1, "dB"},
    {"Bypass", iplug::IParam::kTypeInt, 1.0, 0.0, 1.0, 1.0, ""},
};

/** Initialises a parameter from its table entry: InitInt for integers, InitDouble otherwise. */
inline void InitParamFromSpec(iplug::IParam& param, const ParamSpec& spec) {
  if (spec.kind == iplug::IParam::kTypeInt)
    param.InitInt(spec.name, static_cast<int>(spec.defaultValue), static_cast<int>(spec.minValue),
                  static_cast<int>(spec.maxValue), spec.label);
  else
    param.InitDouble(spec.name, spec.defaultValue, spec.minValue, spec.maxValue, spec.step,
                     spec.label);
}
