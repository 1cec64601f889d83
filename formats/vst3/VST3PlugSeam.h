#pragma once
// The plug-in functions the edit controller calls beyond IPlugAPI.h.

namespace iplug {
class IEditorDelegate;
namespace igraphics {
class IGEditorDelegate;
}
} // namespace iplug

/** Initialises the delegate's parameters from the plug-in's table. */
void InitPlugParams(iplug::IEditorDelegate& delegate);
/** Sets the delegate's make-graphics and layout functions to the plug-in's editor. */
void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate);
