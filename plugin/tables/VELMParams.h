#pragma once
// VELM's parameter table: the one place where names, ranges, defaults, steps and labels live.
// The instance, the host-side parameters, the saved state order and the editor derive from it.
// The symbols are identifiers hosts store, so they live with the plug-in's identity.

#include "PlugIdentity.h"

enum EParams { kAmount = 0, kArea, kMix, kVolume, kBypass, kNumParams };

/** Whether a parameter holds any value of its range or whole numbers only. */
enum class ParamKind { Double, Int };

struct ParamSpec {
  const char* name;
  const char* symbol; // stable lower-case identifier: command-line options, port symbols
  ParamKind kind;
  double defaultValue; // plain value
  double minValue;
  double maxValue;
  double step; // also sets the display precision; quantises only stepped (integer) parameters
  const char* label;
};

inline constexpr ParamSpec kParamTable[kNumParams] = {
    {"Amount", plugid::kParamSymbols[kAmount], ParamKind::Double, 0.0, 0.0, 10.0, 0.1, ""},
    {"Area", plugid::kParamSymbols[kArea], ParamKind::Double, 50.0, 0.0, 100.0, 50.0, "%"},
    {"Mix", plugid::kParamSymbols[kMix], ParamKind::Double, 100.0, 0.0, 100.0, 50.0, "%"},
    {"Volume", plugid::kParamSymbols[kVolume], ParamKind::Double, 0.0, -18.0, 18.0, 0.1, "dB"},
    {"Bypass", plugid::kParamSymbols[kBypass], ParamKind::Int, 1.0, 0.0, 1.0, 1.0, ""},
};
