#pragma once
// VELM's factory presets: named settings for common jobs, chosen by ear and checked against
// their measured responses. One table feeds every format (LV2 presets in the bundle, the
// preset lists of the other formats) and velm's --preset. A preset sets parameters only: the
// saved state knows nothing of presets. Standard library only; plain data.

#include <array>
#include <iterator>
#include <string_view>

namespace plugid {

/** Values per preset: one per parameter, in parameter index order. */
inline constexpr int kNumPresetValues = 5;

struct FactoryPreset {
  const char* name;   // as preset menus show it
  const char* symbol; // lower case, digits and '-': URIs and file names
  // Plain values in the parameters' units: Amount 0..10, Area %, Mix %, Volume dB, engage 0/1.
  std::array<double, kNumPresetValues> values;
};

inline constexpr FactoryPreset kFactoryPresets[] = {
    {"Mix Bus Air", "mix-bus-air", {2.0, 75.0, 50.0, -0.5, 1.0}},
    {"Vocal Presence", "vocal-presence", {4.0, 50.0, 62.5, -1.0, 1.0}},
    {"Acoustic Sparkle", "acoustic-sparkle", {5.0, 87.5, 50.0, -1.0, 1.0}},
    {"Bass Definition", "bass-definition", {3.0, 12.5, 50.0, -0.5, 1.0}},
    {"De-Mud", "de-mud", {3.5, 25.0, 75.0, -1.5, 1.0}},
    {"Drum Snap", "drum-snap", {6.0, 37.5, 50.0, -1.5, 1.0}},
    {"Gentle Polish", "gentle-polish", {1.0, 50.0, 100.0, 0.0, 1.0}},
    {"Extreme Excite", "extreme-excite", {10.0, 100.0, 100.0, -6.0, 1.0}},
};
inline constexpr int kNumFactoryPresets = static_cast<int>(std::size(kFactoryPresets));

/** The preset named `name` or `symbol`, letter case ignored; null when there is none. */
constexpr const FactoryPreset* FindFactoryPreset(std::string_view name) {
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
      if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
  };
  for (const FactoryPreset& preset : kFactoryPresets)
    if (same(name, preset.name) || same(name, preset.symbol)) return &preset;
  return nullptr;
}

} // namespace plugid
