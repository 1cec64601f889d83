#pragma once
// The factory presets as LV2 presets: presets.ttl with one pset:Preset per plug-in and preset
// (port values only), and the manifest's entries that let hosts find them without reading it.

#include <ostream>
#include <span>
#include <string>

namespace velmlv2 {

/** A plug-in of the bundle: its URI and the key that tells its presets' URIs apart. */
struct PresetPlugin {
  const char* uri;
  const char* key;
};

/** The file the presets live in, inside the bundle. */
inline constexpr const char kPresetsTtl[] = "presets.ttl";

/** The URI of `plugin`'s factory preset with symbol `presetSymbol`. */
std::string PresetURI(const char* uriBase, const PresetPlugin& plugin, const char* presetSymbol);

/** Manifest entries: each preset with lv2:appliesTo and rdfs:seeAlso, no prefixes. */
void WritePresetManifest(std::ostream& out, const char* uriBase,
                         std::span<const PresetPlugin> plugins);

/**
 * presets.ttl: every factory preset for every plug-in, its label and one port value per
 * parameter (`portSymbols`, in parameter index order).
 */
void WritePresets(std::ostream& out, const char* uriBase, std::span<const PresetPlugin> plugins,
                  std::span<const char* const> portSymbols);

} // namespace velmlv2
