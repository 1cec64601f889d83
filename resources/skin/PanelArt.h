#pragma once

#include "Canvas.h"
#include "Typeface.h"

// The background: brushed graphite faceplate with the product name, a recessed seat, arc track
// and printed scale around every knob, the switch's plate and legends, and the control labels.

namespace velm::skin {

struct PanelFonts {
  const Typeface& regular;
  const Typeface& bold;
};

// The whole editor (240 x 657 units) at `scale` device pixels per editor unit.
SurfacePtr RenderPanel(const PanelFonts& fonts, int scale);

} // namespace velm::skin
