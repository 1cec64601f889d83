/*
 * Splits a packed version into major (bits 16–31), minor (bits 8–15) and patch (bits 0–7):
 * 0x010203 gives "v1.2.3" and 10203.
 */
#include "Config.h"

#include <cstdio>

namespace iplug {

namespace {
int Major(int version) {
  return (version >> 16) & 0xFFFF;
}
int Minor(int version) {
  return (version >> 8) & 0xFF;
}
int Patch(int version) {
  return version & 0xFF;
}
} // namespace

void GetVersionStr(int version, char* buf, int bufSize) {
  std::snprintf(buf, bufSize, "v%d.%d.%d", Major(version), Minor(version), Patch(version));
}

int GetDecimalVersion(int version) {
  return Major(version) * 10000 + Minor(version) * 100 + Patch(version);
}

} // namespace iplug
