#pragma once
// The plug-in class bound to the host interface.

#include "IGEditorDelegate.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"

namespace iplug {

class IPlugAAX : public igraphics::IGEditorDelegate, public IPlugProcessor {
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;
};

} // namespace iplug

/** Creates one plug-in instance (defined by the plug-in). Serialised by a process-wide mutex. */
iplug::IPlugAAX* MakePlug(const iplug::InstanceInfo& info);
