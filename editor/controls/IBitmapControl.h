#pragma once
// A bitmap that shows the frame of its value; with one frame, a fixed picture (the background).

#include "IControl.h"
#include "controls/IBitmapBase.h"

namespace iplug::igraphics {

class IBitmapControl : public IControl, public IBitmapBase {
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void Draw(IDrawing& g) override { DrawFrameForValue(g, GetRECT(), GetValue()); }
  void OnRescale() override { ReloadBitmap(*GetUI()); }
};

} // namespace iplug::igraphics
