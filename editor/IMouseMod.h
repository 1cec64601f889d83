#pragma once
// The modifier flags of a pointer event, and how a platform's buttons and keys map onto them.

#include <cstdint>

namespace iplug::igraphics {

struct IMouseMod {
  bool L = false; // left button
  bool R = false; // right button, or the left button with Command held
  bool S = false; // Shift
  bool C = false; // Control
  bool A = false; // Option (Alt)
};

/**
 * Flags of an event from the platform: the right flag is set by the right button, and for a
 * left-button event by Command held.
 */
constexpr IMouseMod MakeMouseMod(bool rightButton, bool shift, bool control, bool option,
                                 bool command) {
  return rightButton ? IMouseMod{false, true, shift, control, option}
                     : IMouseMod{true, command, shift, control, option};
}

/** The host's modifier mask of a press: 1 Shift, 2 Control, 4 Option, 8 Command, 16 secondary. */
constexpr uint32_t HostModifierMask(const IMouseMod& mod) {
  constexpr uint32_t kShift = 1, kControl = 2, kOption = 4, kCommand = 8, kSecondary = 16;
  return (mod.S ? kShift : 0u) | (mod.C ? kControl : 0u) | (mod.A ? kOption : 0u) |
         (mod.R ? kCommand | kSecondary : 0u);
}

/** Pointer shapes a view can show. */
enum class ECursor { Arrow, SizeNWSE };

} // namespace iplug::igraphics
