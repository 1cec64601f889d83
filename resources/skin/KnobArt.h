#pragma once

#include "Canvas.h"

// The knob strips: a rotationally symmetric body lit from the top, identical in every frame, with
// a pointer and a lit amber arc that follow the value. The panel draws each knob's seat, shadow,
// unlit arc track and scale around the same radii.

namespace velm::skin {

struct KnobStyle {
  int frameSize;       // square frame, editor units
  double arcRadius;    // centre line of the value arc and of its track on the panel
  double arcWidth;     // lit arc width; the panel's track is a little wider
  double skirtRadius;  // outer edge of the knob body
  double capRadius;    // spun-metal top face
  double capLightness; // base grey of the top face, 0..1
  double pointerInner; // pointer line on the top face, from this radius...
  double pointerOuter; // ...to this one
  double pointerWidth;
  double shadowOffset; // the body's shadow on the panel, downwards
  double shadowBlur;   // its Gaussian sigma
  double glowBlur;     // sigma of the lit arc's glow
};

// The lit arc's glow fades out before the frame's edge, so no clipped glow shows on the panel.
inline constexpr KnobStyle kSmallKnob{60,  25.5, 2.6, 20.5, 15.0, 0.30,
                                      4.5, 13.2, 2.0, 2.5,  2.6,  1.2};
inline constexpr KnobStyle kBigKnob{154,  68.0, 4.0, 55.0, 43.0, 0.34,
                                    14.0, 39.0, 3.6, 5.0,  6.0,  2.5};

// Radius of the recessed seat the panel cuts around a knob: the arc track and a margin.
constexpr double SeatRadius(const KnobStyle& style) {
  return style.arcRadius + style.arcWidth / 2 + 2.0;
}

// A vertical strip of all frames at `scale` device pixels per editor unit, minimum on top.
SurfacePtr RenderKnobStrip(const KnobStyle& style, int scale);

} // namespace velm::skin
