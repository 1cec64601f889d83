#pragma once
// What controls draw with: bitmap frames, filled and stroked paths, a drop shadow and text.
// Coordinates are editor units; the implementation maps them to device pixels.

#include <string>

#include "IBitmap.h"
#include "IColor.h"
#include "IRECT.h"
#include "IText.h"

namespace iplug::igraphics {

class IDrawing {
public:
  virtual ~IDrawing() = default;

  /**
   * Draws frame `frame` (1-based) of `bitmap` into `dest`, snapped to whole device pixels.
   * Nothing for the empty bitmap or a frame outside 1..N.
   */
  virtual void DrawBitmapFrame(const IBitmap& bitmap, int frame, const IRECT& dest) = 0;

  // Paths: build with the Path* calls, then fill or stroke (which clears the path).
  virtual void PathClear() = 0;
  virtual void PathMoveTo(float x, float y) = 0;
  virtual void PathLineTo(float x, float y) = 0;
  /** Arc around (cx, cy), clockwise on screen from angle a1 to a2 (radians, 0 = right). */
  virtual void PathArc(float cx, float cy, float r, float a1, float a2) = 0;
  virtual void PathClose() = 0;
  virtual void PathFill(const IColor& color, float opacity = 1.f) = 0;
  /** Stroke width in editor units; joins are mitred up to `miterLimit`. */
  virtual void PathStroke(const IColor& color, float width, float miterLimit,
                          float opacity = 1.f) = 0;

  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                    float y3);
  void FillCircle(const IColor& color, float cx, float cy, float r);
  void PathRoundRect(const IRECT& r, float radius);

  /**
   * A soft shadow of the rounded rectangle `shape` moved by (dx, dy): its alpha mask blurred
   * to approximate a Gaussian of sigma blur / 2.
   */
  virtual void DrawRoundRectShadow(const IRECT& shape, float radius, float dx, float dy, float blur,
                                   const IColor& color, float opacity) = 0;

  /** Registers a TrueType font file under `fontID`. False when it cannot be read. */
  virtual bool LoadFont(const std::string& fontID, const std::string& path) = 0;
  /** Size of `str` in `text`'s style: advance width by line height, editor units. */
  virtual IRECT MeasureText(const IText& text, const std::string& str) const = 0;
  /** Draws `str` aligned in `bounds` in `text`'s style. */
  virtual void DrawText(const IText& text, const std::string& str, const IRECT& bounds,
                        float opacity = 1.f) = 0;
};

} // namespace iplug::igraphics
