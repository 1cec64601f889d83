/*
 * Builds a bitmap switch sized to one frame, with one switch position per bitmap frame.
 */
#include "controls/IBSwitchControl.h"

namespace iplug::igraphics {

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : ISwitchControlBase(FrameRect(x, y, bitmap), paramIdx, bitmap.N()), IBitmapBase(bitmap) {}

} // namespace iplug::igraphics
