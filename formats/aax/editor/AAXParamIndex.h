#pragma once
// From a host identifier back to the plug-in's parameter index.

#include <cstring>

#include "AAXEditorLink.h"
#include "IPlugAPIBase.h"

namespace iplug {

/** The index of the parameter whose host identifier is `identifier` ("1" -> 0), or -1. */
inline int AAXParamIndex(IAAXEditorInstance& instance, const char* identifier) {
  if (!identifier) return -1;
  for (int i = 0; i < instance.Plug().NParams(); ++i)
    if (const char* id = instance.ParamIdentifier(i); id && std::strcmp(id, identifier) == 0)
      return i;
  return -1;
}

} // namespace iplug
