// velm presets: the factory presets, one line each: the name --preset takes, the name preset
// menus show, and the parameter options that give the same settings.

#include <cstdio>
#include <string>

#include "Commands.h"
#include "NumberText.h"
#include "PlugPresets.h"
#include "VELMParams.h"

namespace velmtool {

namespace {

constexpr int kSymbolColumn = 18; // characters, with the space after
constexpr int kNameColumn = 18;

void ListPresets() {
  for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
    std::string options;
    for (int i = 0; i < kNumParams; ++i)
      options += std::string(i ? " --" : "--") + kParamTable[i].symbol + " " +
                 FormatNumber(preset.values[i]);
    std::printf("%-*s %-*s %s\n", kSymbolColumn - 1, preset.symbol, kNameColumn - 1, preset.name,
                options.c_str());
  }
}

} // namespace

void SetUpPresets(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand(
      "presets", "list the factory presets: the name --preset takes, the menu name, the values");
  cmd->callback(ListPresets);
}

} // namespace velmtool
