#pragma once
// The skin's principal colours as 0xRRGGBB: the skin generator paints with them, the editor's
// views show the panel's colour where the editor does not draw, and the pictures hosts show of
// VELM (an LV2 mixer strip's inline display) use them too. Standard library only.

#include <cstdint>

namespace plugid {

inline constexpr uint32_t kPanelRgb = 0x1f2024;  // the panel at its lower edge
inline constexpr uint32_t kAccentRgb = 0xffa031; // lit arcs, "ON", curves
inline constexpr uint32_t kInkDimRgb = 0xaaaeb5; // scale figures, grid lines

} // namespace plugid
