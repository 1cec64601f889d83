#pragma once
// The plug-in's base class in the LV2 build. The plug-in defines the functions of PlugSeam.h.

#include "IPlugLV2.h"

namespace iplug {
using IPlugAPI = IPlugLV2;
} // namespace iplug

/** The DSP binary has no editor: the LV2 editor is a binary of its own that talks to ports. */
inline void AttachPlugEditor(iplug::IPlugLV2&) {}
