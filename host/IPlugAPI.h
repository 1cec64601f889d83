#pragma once
// The plug-in's base class in the build for the host interface, and what the plug-in supplies.

#include "IPlugAAX.h"

namespace iplug {
using IPlugAPI = IPlugAAX;
} // namespace iplug

/** Sets the delegate's make-graphics and layout functions to the plug-in's editor. */
void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate);
