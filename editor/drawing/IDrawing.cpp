/*
 * Shape helpers built only on the virtual path calls, so every implementation gets them.
 * FillTriangle and FillCircle clear the path and then fill it, while PathRoundRect only appends to
 * the current path.
 */
#include "drawing/IDrawing.h"

#include <numbers>

namespace iplug::igraphics {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

void IDrawing::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                            float y3) {
  PathClear();
  PathMoveTo(x1, y1);
  PathLineTo(x2, y2);
  PathLineTo(x3, y3);
  PathClose();
  PathFill(color);
}

void IDrawing::FillCircle(const IColor& color, float cx, float cy, float r) {
  PathClear();
  // A full turn from 0 to 2π.
  PathArc(cx, cy, r, 0.f, 2.f * kPi);
  PathClose();
  PathFill(color);
}

void IDrawing::PathRoundRect(const IRECT& r, float radius) {
  // Starts on the top edge; the lines from each arc to the next form the four straight sides.
  PathMoveTo(r.L + radius, r.T);
  PathArc(r.R - radius, r.T + radius, radius, -kPi / 2.f, 0.f);
  PathArc(r.R - radius, r.B - radius, radius, 0.f, kPi / 2.f);
  PathArc(r.L + radius, r.B - radius, radius, kPi / 2.f, kPi);
  PathArc(r.L + radius, r.T + radius, radius, kPi, 1.5f * kPi);
  PathClose();
}

} // namespace iplug::igraphics
