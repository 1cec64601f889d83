#pragma once
// The functions the plug-in defines and every format calls: the seam between a format's binding
// and the plug-in. MakePlug is declared where a format's binding is in sight: its IPlugAPI.h
// names the base class of the plug-in in that build. The plug-in's format-independent parts
// (configuration, parameters, editor) see the rest only.

namespace iplug {
struct Config;
struct InstanceInfo;
class IEditorDelegate;
namespace igraphics {
class IGEditorDelegate;
}
} // namespace iplug

/** The plug-in's configuration record. */
const iplug::Config& GetPlugConfig();

/** Initialises the delegate's parameters (config.nParams of them) from the plug-in's table:
 * names, ranges, defaults, steps, labels. For instances and for editor-only delegates alike. */
void InitPlugParams(iplug::IEditorDelegate& delegate);

/** Sets the delegate's make-graphics and layout functions to the plug-in's editor. Editor's
 * thread. Defined only where the plug-in's editor is linked. */
void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate);

#if __has_include("IPlugAPI.h")
#include "IPlugAPI.h"
/** Creates one plug-in instance. Serialised by a process-wide mutex. */
iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info);
#endif
