/*
 * Builds a bitmap knob whose control rectangle is one frame of the bitmap, placed at (x, y).
 */
#include "controls/IBKnobControl.h"

namespace iplug::igraphics {

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                             EDirection direction, double gearing)
    : IKnobControlBase(FrameRect(x, y, bitmap), paramIdx, direction, gearing), IBitmapBase(bitmap) {
}

} // namespace iplug::igraphics
