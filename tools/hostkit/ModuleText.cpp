/*
 * Formats host-interface values as text: zero-padded hexadecimal, or a four-character code shown
 * as its characters when all four bytes are printable.
 */
#include "ModuleText.h"

#include <cstdio>

namespace hostkit {

std::string HexText(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

std::string FourCharText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    if (c < 0x20 || c > 0x7E) return HexText(code);
    text += c;
  }
  return text;
}

} // namespace hostkit
