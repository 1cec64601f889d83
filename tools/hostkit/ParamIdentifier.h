#pragma once
// The host-side identifier of a plug-in parameter: parameter index i is identifier "i + 1"
// ("1" to "5"); the empty identifier is none of them (the master bypass has its own).

#include <charconv>
#include <string>
#include <string_view>

#include "VELMParams.h"

namespace hostkit {

inline std::string ParamIdentifier(int paramIdx) {
  return std::to_string(paramIdx + 1);
}

/** The parameter index of `identifier`, or -1 when it names no plug-in parameter. */
inline int ParamIndexOf(std::string_view identifier) {
  int number = 0;
  const char* end = identifier.data() + identifier.size();
  const auto [at, error] = std::from_chars(identifier.data(), end, number);
  if (error != std::errc() || at != end || identifier.starts_with('+')) return -1;
  return number >= 1 && number <= kNumParams ? number - 1 : -1;
}

} // namespace hostkit
