#pragma once
// VELM's parameter table: the one place where names, ranges, defaults, steps and labels live.
// The instance, the host-side parameters, the saved state order and the editor derive from it.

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
    {"Amount", "amount", ParamKind::Double, 0.0, 0.0, 10.0, 0.1, ""},
    {"Area", "area", ParamKind::Double, 50.0, 0.0, 100.0, 50.0, "%"},
    {"Mix", "mix", ParamKind::Double, 100.0, 0.0, 100.0, 50.0, "%"},
    {"Volume", "volume", ParamKind::Double, 0.0, -18.0, 18.0, 0.1, "dB"},
    {"Bypass", "bypass", ParamKind::Int, 1.0, 0.0, 1.0, 1.0, ""},
};
