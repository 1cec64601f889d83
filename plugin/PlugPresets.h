#pragma once
// VELM's factory presets: named settings for common jobs, each chosen for its measured
// response. One table feeds every format (LV2 presets in the bundle, the preset lists of the
// other formats) and velm's --preset. A preset sets parameters only: the saved state knows
// nothing of presets. Standard library only; plain data.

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

// Measured at 48 kHz (velm response), gain at 100 Hz / 1 kHz / 10 kHz in dB: the drive tilts
// the spectrum about 1 kHz, the area moves how far the lift reaches, the mix dilutes both.
inline constexpr FactoryPreset kFactoryPresets[] = {
    {"Mix Bus Air", "mix-bus-air", {5.0, 75.0, 50.0, 0.5, 1.0}},             // -1.2 +0.6 +1.2
    {"Vocal Presence", "vocal-presence", {7.0, 50.0, 50.0, 0.5, 1.0}},       // -1.7 +1.0 +1.8
    {"Acoustic Sparkle", "acoustic-sparkle", {7.0, 100.0, 60.0, 0.5, 1.0}},  // -2.2 +1.6 +3.3
    {"Tight Low End", "tight-low-end", {5.0, 0.0, 100.0, 0.5, 1.0}},         // -2.9 +0.0 +0.5
    {"De-Mud", "de-mud", {6.0, 25.0, 100.0, 1.0, 1.0}},                      // -3.1 +1.2 +1.9
    {"Drum Snap", "drum-snap", {8.0, 50.0, 75.0, 0.0, 1.0}},                 // -3.9 +1.5 +2.9
    {"Dull Track Rescue", "dull-track-rescue", {9.0, 87.5, 75.0, 1.0, 1.0}}, // -3.4 +4.0 +8.0
    {"Extreme Excite", "extreme-excite", {10.0, 100.0, 100.0, -3.0, 1.0}},   // -9.7 +2.7 +14.0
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
