#pragma once
// The plug-in's base class in the CLAP build, and what the plug-in supplies to the binding.

#include "Config.h"
#include "IPlugCLAP.h"
#include "InstanceInfo.h"

namespace iplug {
using IPlugAPI = IPlugCLAP;
} // namespace iplug

/** Creates one plug-in instance (defined by the plug-in). Serialised by a process-wide mutex. */
iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info);
/** The plug-in's configuration record (defined by the plug-in). */
const iplug::Config& GetPlugConfig();
/** Gives an instance the plug-in's editor (defined by the plug-in). */
void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate);
