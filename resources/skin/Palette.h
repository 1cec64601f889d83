#pragma once

#include "Canvas.h"
#include "VELMLayout.h"

// The skin's colours: graphite anodised aluminium, warm ivory printing and an amber accent.

namespace velm::skin {

inline constexpr Rgba kPanelTop = Hex(0x34373c);
inline constexpr Rgba kPanelBottom = Hex(layout::kPanelRgb);
inline constexpr Rgba kInk = Hex(0xe4e1da);              // control labels
inline constexpr Rgba kInkDim = Hex(plugid::kInkDimRgb); // scale figures, maker name
inline constexpr Rgba kTick = Hex(0xb9bcc2);             // scale marks
inline constexpr Rgba kAccent = Hex(plugid::kAccentRgb); // lit arcs, logo accent, "ON"
inline constexpr Rgba kAccentCore = Hex(0xffe2ae);
inline constexpr Rgba kGroove = Hex(0x0b0c0e); // unlit arc track
inline constexpr Rgba kShadow = Hex(0x000000);
inline constexpr Rgba kHighlight = Hex(0xffffff);
inline constexpr Rgba kPointer = Hex(0xf6f2ea); // knob pointer paint

} // namespace velm::skin
