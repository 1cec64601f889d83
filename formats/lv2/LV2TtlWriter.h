#pragma once
// Writes the bundle's Turtle files from the parameter table and the configuration record, so no
// name, range, default or unit is typed twice.

#include <ostream>

#include "Config.h"

namespace velmlv2 {

/** manifest.ttl: both plug-ins with their binary and the editor with its binary. */
void WriteManifest(std::ostream& out, const iplug::Config& config);

/**
 * VELM.ttl: for each channel configuration of `config` its plug-in (ports, features, state,
 * editor), then the editor and the port groups. False, with nothing useful written, when a
 * channel configuration has no LV2 variant.
 */
bool WritePluginDescription(std::ostream& out, const iplug::Config& config);

} // namespace velmlv2
