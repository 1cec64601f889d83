#pragma once
// Text forms of host-interface values for the host program's output.

#include <cstdint>
#include <string>

namespace hostkit {

/** "0x0001002a". */
std::string HexText(uint32_t value, int digits = 8);
/** "VEL1" for a printable four-character code, else its hexadecimal form. */
std::string FourCharText(uint32_t code);

} // namespace hostkit
