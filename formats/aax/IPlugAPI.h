#pragma once
// What a plug-in built for this host interface derives from. The plug-in defines the functions
// of PlugSeam.h.

#include "Config.h"
#include "IPlugAAX.h"
#include "InstanceInfo.h"

namespace iplug {

/** The base class of a plug-in in this format's build. */
using IPlugAPI = IPlugAAX;

} // namespace iplug

/** The instance has no editor of its own: the editor library makes one over it. */
inline void AttachPlugEditor(iplug::IPlugAAX&) {}
