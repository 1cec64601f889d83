#pragma once
// A rectangle in editor units: left, top, right, bottom; y grows downwards.

#include <algorithm>
#include <vector>

namespace iplug::igraphics {

struct IRECT {
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  IRECT() = default;
  IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}
  /** The rectangle of size w x h with its top-left corner at (x, y). */
  static IRECT MakeXYWH(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }

  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  bool Empty() const { return !(W() > 0.f && H() > 0.f); }

  /** Left and top edges inside, right and bottom edges outside. */
  bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  bool Intersects(const IRECT& o) const {
    return !Empty() && !o.Empty() && L < o.R && o.L < R && T < o.B && o.T < B;
  }
  /** The smallest rectangle holding both; an empty side is ignored. */
  IRECT Union(const IRECT& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }
  IRECT GetPadded(float pad) const { return {L - pad, T - pad, R + pad, B + pad}; }
  IRECT GetTranslated(float dx, float dy) const { return {L + dx, T + dy, R + dx, B + dy}; }

  bool operator==(const IRECT&) const = default;
};

/** Areas to redraw, in editor units. */
using IRECTList = std::vector<IRECT>;

} // namespace iplug::igraphics
