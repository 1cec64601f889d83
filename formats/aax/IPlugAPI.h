#pragma once
// What a plug-in built for this host interface derives from, and what it must define.

#include "Config.h"
#include "IPlugAAX.h"
#include "InstanceInfo.h"

namespace iplug {

/** The base class of a plug-in in this format's build. */
using IPlugAPI = IPlugAAX;

} // namespace iplug

/** Creates one plug-in instance (defined by the plug-in). Serialised by a process-wide mutex. */
iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info);
/** The plug-in's configuration record (defined by the plug-in); the description reads it. */
const iplug::Config& GetPlugConfig();
/** Gives an instance the plug-in's editor (defined by the plug-in): sets its make-graphics and
 * layout functions. This format shows the editor through the instance itself. */
void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate);
