#pragma once
// Writes the bundle's Turtle files from the configuration record, the parameters and the
// plug-in's identity, so no name, range, default or unit is typed twice.

#include <ostream>

#include "Config.h"
#include "IEditorDelegate.h"

namespace velmlv2 {

/** manifest.ttl: both plug-ins with their binary and the editor with its binary. */
void WriteManifest(std::ostream& out, const iplug::Config& config);

/**
 * The plug-in description: for each channel configuration of `config` its plug-in (a control
 * port per parameter of `params`, the audio ports, features, state, editor), then the editor and
 * the port groups. False, with nothing useful written, when a channel configuration has no
 * variant.
 */
/** presets.ttl: the factory presets of every plug-in of `config`. */
void WritePresetList(std::ostream& out, const iplug::Config& config);

bool WritePluginDescription(std::ostream& out, const iplug::Config& config,
                            const iplug::IEditorDelegate& params);

} // namespace velmlv2
