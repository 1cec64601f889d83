#pragma once
// VELM's editor, for every format that shows one.

#include "IGEditorDelegate.h"

/** Sets the delegate's make-graphics and layout functions to VELM's editor. Editor's thread. */
void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate);
