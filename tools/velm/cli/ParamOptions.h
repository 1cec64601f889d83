#pragma once
// The parameter options shared by the commands that run the plug-in, one per parameter, named
// by its symbol (--amount, --area, ...): plain values in the parameters' own units. --preset
// sets every parameter from a factory preset first; the options given apply after it.

#include <string>

#include <CLI/CLI.hpp>

#include "ModuleInstance.h"
#include "VELMParams.h"

namespace velmtool {

class ParamOptions {
public:
  /** Adds --preset and the five options to `command`. */
  void AddTo(CLI::App& command);

  /**
   * Checks that the preset exists and every given value is a number; otherwise names the
   * option in `error`.
   */
  bool Check(std::string& error) const;

  /**
   * Sets the preset's values, then each given value on the instance. When the parameter stores
   * another value (clamped to its range, or rounded to its step) and `warn` is set, says so in one
   * line on stderr.
   */
  bool ApplyTo(hostkit::ModuleInstance& host, bool warn, std::string& error) const;

private:
  std::string mPresetName;
  CLI::Option* mPresetOption = nullptr;
  std::string mTexts[kNumParams];
  CLI::Option* mOptions[kNumParams] = {};
};

} // namespace velmtool
