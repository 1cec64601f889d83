/*
 * Converts between the binding's char text and the interfaces' UTF-16 fields, keeping only ASCII
 * and always terminating the output.
 */
#include "VST3Strings.h"

#include <algorithm>
#include <cstring>

namespace velmvst3 {

namespace {
constexpr unsigned kLastASCII = 0x7F;
constexpr char kReplacement = '?';
} // namespace

void CopyToUTF16(const char* text, Steinberg::char16* out, int capacity) {
  if (!out || capacity < 1) return;
  int i = 0;
  for (; text && text[i] && i < capacity - 1; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    out[i] = static_cast<Steinberg::char16>(byte <= kLastASCII ? byte : kReplacement);
  }
  out[i] = 0;
}

void CopyToChars(const char* text, Steinberg::char8* out, int capacity) {
  if (!out || capacity < 1) return;
  // A null text copies nothing and leaves an empty terminated field.
  const size_t n = text ? std::min(std::strlen(text), static_cast<size_t>(capacity - 1)) : 0;
  std::memcpy(out, text, n);
  out[n] = 0;
}

std::string FromUTF16(const Steinberg::char16* text, int maxUnits) {
  std::string result;
  // Stops at the first zero unit or after maxUnits, whichever comes first; a null text gives an
  // empty string.
  for (int i = 0; text && i < maxUnits && text[i]; ++i)
    result += text[i] <= kLastASCII ? static_cast<char>(text[i]) : kReplacement;
  return result;
}

} // namespace velmvst3
