#pragma once
// A switch drawn as one frame of a bitmap; its positions are the bitmap's frames.

#include "controls/IBitmapBase.h"
#include "controls/ISwitchControlBase.h"

namespace iplug::igraphics {

class IBSwitchControl : public ISwitchControlBase, public IBitmapBase {
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void Draw(IDrawing& g) override { DrawFrameForValue(g, GetRECT(), GetValue()); }
  void OnRescale() override { ReloadBitmap(*GetUI()); }
};

} // namespace iplug::igraphics
