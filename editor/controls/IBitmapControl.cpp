/*
 * Builds a bitmap control sized to one bitmap frame at (x, y).
 */
#include "controls/IBitmapControl.h"

namespace iplug::igraphics {

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : IControl(FrameRect(x, y, bitmap), paramIdx), IBitmapBase(bitmap) {}

} // namespace iplug::igraphics
