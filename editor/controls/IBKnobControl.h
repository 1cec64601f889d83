#pragma once
// A knob drawn as one frame of a bitmap strip.

#include "controls/IBitmapBase.h"
#include "controls/IKnobControlBase.h"

namespace iplug::igraphics {

class IBKnobControl : public IKnobControlBase, public IBitmapBase {
public:
  static constexpr double kDefaultGearing = 4.0;

  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                EDirection direction = EDirection::Vertical, double gearing = kDefaultGearing);

  void Draw(IDrawing& g) override { DrawFrameForValue(g, GetRECT(), GetValue()); }
  void OnRescale() override { ReloadBitmap(*GetUI()); }
};

} // namespace iplug::igraphics
