#pragma once

#include "Canvas.h"

// The engage switch: a chrome bat-handle toggle in a hex nut. Off (bypassed) throws the lever
// down, on throws it up. The panel draws the recessed plate and the ON / OFF legends around it.

namespace velm::skin {

// Half-size of the recessed plate the panel cuts around the switch, editor units.
inline constexpr double kSwitchPlateHalfWidth = 14.0;
inline constexpr double kSwitchPlateHalfHeight = 26.0;

// A vertical strip of the two frames at `scale` device pixels per editor unit: off, then on.
SurfacePtr RenderSwitchStrip(int scale);

} // namespace velm::skin
