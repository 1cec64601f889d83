/*
 * Maps a normalized value to a bitmap frame and draws that frame centred in a control's rectangle.
 * It also reloads the bitmap by name when the screen scale changes.
 */
#include "controls/IBitmapBase.h"

#include <algorithm>
#include <cmath>

#include "IGraphics.h"
#include "drawing/IDrawing.h"

namespace iplug::igraphics {

int IBitmapBase::FrameForValue(double v, int nFrames) {
  // Nearest frame, half-way values up; values outside 0..1 (and NaN) give the end frames.
  const double position = std::clamp(v, 0.0, 1.0) * (nFrames - 1);
  // Example: v = 0.5 with 5 frames gives position 2, so frame 3. NaN is replaced by position 0,
  // which gives frame 1.
  const int i = 1 + static_cast<int>(std::lround(std::isnan(v) ? 0.0 : position));
  // With one frame the position is always 0, so every value gives frame 1.
  return std::min(i, nFrames);
}

IRECT IBitmapBase::FrameRect(float x, float y, const IBitmap& bitmap) {
  return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()));
}

void IBitmapBase::DrawFrameForValue(IDrawing& g, const IRECT& rect, double value) const {
  if (!mBitmap.IsValid() || mBitmap.N() < 1) return;
  const float fw = static_cast<float>(mBitmap.FW()), fh = static_cast<float>(mBitmap.FH());
  const IRECT dest = IRECT::MakeXYWH(rect.MW() - 0.5f * fw, rect.MH() - 0.5f * fh, fw, fh);
  g.DrawBitmapFrame(mBitmap, FrameForValue(value, mBitmap.N()), dest);
}

void IBitmapBase::ReloadBitmap(IGraphics& ui) {
  if (!mBitmap.IsValid()) return;
  mBitmap = ui.LoadBitmap(mBitmap.GetResourceName().c_str(), mBitmap.N(),
                          mBitmap.GetFramesAreHorizontal(), 0);
}

} // namespace iplug::igraphics
