#pragma once
// A class identifier as text: its four 32-bit words as 32 upper-case hex digits, most significant
// first (the bytes of the identifier in stored order), as moduleinfo.json and preset files hold it.

#include <cstdio>
#include <string>

#include "PlugIdentity.h"

namespace velmvst3 {

inline std::string ClassIDText(const plugid::ClassID& id) {
  char text[33];
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X", id[0], id[1], id[2], id[3]);
  return text;
}

} // namespace velmvst3
