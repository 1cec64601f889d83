#include "ParamOptions.h"

#include <cmath>

#include "Commands.h"
#include "NumberText.h"
#include "PlugPresets.h"

namespace velmtool {

namespace {

// What each parameter does, in parameter index order.
constexpr const char* kParamHelp[kNumParams] = {
    "drive (plain value)", "voicing of the boosted band, %",          "wet share, %",
    "output gain, dB",     "1 processes, 0 passes the input through",
};

// Relative to the range: a stored value this close to the requested one is that value.
constexpr double kSameValue = 1e-9;

std::string OptionName(int paramIdx) {
  return std::string("--") + kParamTable[paramIdx].symbol;
}

static_assert(plugid::kNumPresetValues == kNumParams, "a preset holds one value per parameter");

} // namespace

void ParamOptions::AddTo(CLI::App& command) {
  mPresetOption =
      command.add_option("--preset", mPresetName, "start from this factory preset (velm presets)")
          ->type_name("NAME");
  for (int i = 0; i < kNumParams; ++i)
    mOptions[i] = command.add_option(OptionName(i), mTexts[i], kParamHelp[i])->type_name("NUMBER");
}

bool ParamOptions::Check(std::string& error) const {
  if (mPresetOption && mPresetOption->count() > 0 && !plugid::FindFactoryPreset(mPresetName)) {
    error = "--preset: no factory preset '" + mPresetName + "' (velm presets lists them)";
    return false;
  }
  for (int i = 0; i < kNumParams; ++i) {
    double value = 0.0;
    if (mOptions[i] && mOptions[i]->count() > 0 && !ParseNumber(mTexts[i], value)) {
      error = OptionName(i) + ": '" + mTexts[i] + "' is not a number";
      return false;
    }
  }
  return true;
}

bool ParamOptions::ApplyTo(hostkit::ModuleInstance& host, bool warn, std::string& error) const {
  if (!Check(error)) return false;
  if (mPresetOption && mPresetOption->count() > 0) {
    const plugid::FactoryPreset& preset = *plugid::FindFactoryPreset(mPresetName);
    for (int i = 0; i < kNumParams; ++i)
      if (!host.SetParamFromText(i, FormatNumber(preset.values[i]), error)) return false;
  }
  for (int i = 0; i < kNumParams; ++i) {
    if (!mOptions[i] || mOptions[i]->count() == 0) continue;
    double requested = 0.0;
    ParseNumber(mTexts[i], requested);
    // A whole-number parameter's text would be cut toward zero; every other way in (a saved
    // state, a host's normalized value) rounds to the nearest step, halves away from zero.
    const std::string text =
        kParamTable[i].kind == ParamKind::Int
            ? FormatNumber(std::round(requested / kParamTable[i].step) * kParamTable[i].step)
            : mTexts[i];
    if (!host.SetParamFromText(i, text, error)) return false;
    const double stored = host.GetParamValue(i);
    double minValue = 0.0, maxValue = 0.0;
    host.GetParamRange(i, minValue, maxValue);
    // Values travel to the instance normalized: the way back may differ in the last bits.
    if (!warn || std::fabs(stored - requested) <= kSameValue * (maxValue - minValue)) continue;
    const std::string given = OptionName(i) + " " + mTexts[i];
    if (requested < minValue || requested > maxValue)
      PrintMessage(given + " is outside " + FormatNumber(minValue) + ".." + FormatNumber(maxValue) +
                   "; using " + FormatNumber(stored));
    else
      PrintMessage(given + " is not one of the parameter's steps; using " + FormatNumber(stored));
  }
  return true;
}

} // namespace velmtool
