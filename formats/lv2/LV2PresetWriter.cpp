/*
 * Writes the factory preset table as LV2 Turtle. PresetURI builds each preset's URI,
 * WritePresetManifest writes the short manifest entries that point hosts at presets.ttl, and
 * WritePresets writes that file with labels and port values. Both writers loop over plug-ins, then
 * presets, through PresetURI, so a preset gets the same URI in both files.
 */
#include "LV2PresetWriter.h"

#include "LV2TurtleDecimal.h"
#include "PlugPresets.h"

namespace velmlv2 {

// A plug-in key "mono" and preset symbol "warm" give uriBase#preset-mono-warm. The key keeps two
// plug-ins' copies of one preset apart.
std::string PresetURI(const char* uriBase, const PresetPlugin& plugin, const char* presetSymbol) {
  return std::string(uriBase) + "#preset-" + plugin.key + "-" + presetSymbol;
}

void WritePresetManifest(std::ostream& out, const char* uriBase,
                         std::span<const PresetPlugin> plugins) {
  for (const PresetPlugin& plugin : plugins)
    for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets)
      out << "\n<" << PresetURI(uriBase, plugin, preset.symbol) << ">\n"
          << "  a pset:Preset ;\n"
          << "  lv2:appliesTo <" << plugin.uri << "> ;\n"
          << "  rdfs:seeAlso <" << kPresetsTtl << "> .\n";
}

void WritePresets(std::ostream& out, const char* uriBase, std::span<const PresetPlugin> plugins,
                  std::span<const char* const> portSymbols) {
  out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
      << "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
      << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";
  for (const PresetPlugin& plugin : plugins)
    for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
      out << "\n<" << PresetURI(uriBase, plugin, preset.symbol) << ">\n"
          << "  a pset:Preset ;\n"
          << "  lv2:appliesTo <" << plugin.uri << "> ;\n"
          << "  rdfs:label \"" << preset.name << "\" ;\n"
          << "  lv2:port";
      // Stops at the shorter of the two lists. The separator goes before every entry except the
      // first.
      for (size_t i = 0; i < portSymbols.size() && i < preset.values.size(); ++i)
        out << (i ? " ," : "") << "\n    [ lv2:symbol \"" << portSymbols[i] << "\" ; pset:value "
            << TurtleDecimal(preset.values[i]) << " ]";
      out << " .\n";
    }
}

} // namespace velmlv2
