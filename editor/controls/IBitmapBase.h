#pragma once
// The frame drawing shared by the bitmap controls: which frame a value shows, where it goes,
// and reloading the bitmap for a new screen scale.

#include "IBitmap.h"
#include "IRECT.h"

namespace iplug::igraphics {

class IDrawing;
class IGraphics;

class IBitmapBase {
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}

  const IBitmap& GetBitmap() const { return mBitmap; }

  /** 1-based frame for value v of N frames: 1 + max(0, trunc(0.5 + v (N - 1))), at most N. */
  static int FrameForValue(double v, int nFrames);
  /** The rectangle of a control at (x, y) showing one frame of `bitmap`. */
  static IRECT FrameRect(float x, float y, const IBitmap& bitmap);

protected:
  /** The frame for `value`, centred in `rect`. Nothing for the empty bitmap. */
  void DrawFrameForValue(IDrawing& g, const IRECT& rect, double value) const;
  /** Loads the bitmap again by name at the current screen scale; the rectangle stays. */
  void ReloadBitmap(IGraphics& ui);

  IBitmap mBitmap;
};

} // namespace iplug::igraphics
