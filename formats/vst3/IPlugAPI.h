#pragma once
// The plug-in's base class in the VST3 build, and what the plug-in supplies to the binding.

#include "Config.h"
#include "IPlugVST3.h"
#include "InstanceInfo.h"

namespace iplug {
using IPlugAPI = IPlugVST3;
} // namespace iplug

/** Creates one plug-in instance (defined by the plug-in). Serialised by a process-wide mutex. */
iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info);
/** The plug-in's configuration record (defined by the plug-in). */
const iplug::Config& GetPlugConfig();
/** The audio component has no editor: the edit controller shows it. */
inline void AttachPlugEditor(iplug::IPlugVST3&) {}
