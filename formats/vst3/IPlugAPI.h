#pragma once
// The plug-in's base class in the VST3 build. The plug-in defines the functions of PlugSeam.h.

#include "IPlugVST3.h"

namespace iplug {
using IPlugAPI = IPlugVST3;
} // namespace iplug

/** The audio component has no editor: the edit controller shows it. */
inline void AttachPlugEditor(iplug::IPlugVST3&) {}
