#pragma once
// The factory presets for indexing hosts: one preset-discovery provider whose presets live inside
// the plug-in (location kind "plugin", no path), each found by its symbol as load key, and each
// applying to both variants.

#include "api/ClapPresets.h"

namespace velmclap {

/** The preset-discovery factory the entry hands out under both its identifiers. */
const clap_preset_discovery_factory& PresetDiscoveryFactory();

} // namespace velmclap
