#pragma once
// The plug-in's base class in the LV2 build, and what the plug-in supplies to the binding.

#include "IPlugLV2.h"

namespace iplug {
using IPlugAPI = IPlugLV2;
namespace igraphics {
class IGEditorDelegate;
}
} // namespace iplug

/** Creates one plug-in instance (defined by the plug-in). Serialised by a process-wide mutex. */
iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info);
/** The plug-in's configuration record (defined by the plug-in). */
const iplug::Config& GetPlugConfig();
/** The DSP binary has no editor: the LV2 editor is a binary of its own that talks to ports. */
inline void AttachPlugEditor(iplug::IPlugLV2&) {}
