#pragma once
// From a host identifier back to the plug-in's parameter index.

#include <cstring>

#include "IPlugAAX.h"

namespace iplug {

/** The index of the parameter whose host identifier is `identifier` ("1" -> 0), or -1. */
inline int AAXParamIndex(const IPlugAAX& plug, const char* identifier) {
  if (!identifier) return -1;
  for (int i = 0; i < plug.NParams(); ++i)
    if (const char* id = plug.GetParamIdentifier(i); id && std::strcmp(id, identifier) == 0)
      return i;
  return -1;
}

} // namespace iplug
