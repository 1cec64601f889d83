#include "controls/ISwitchControlBase.h"

namespace iplug::igraphics {

namespace {
// A value past the last position (beyond rounding error) wraps to the first.
constexpr double kWrapThreshold = 1.001;
constexpr int kMinStates = 2;
} // namespace

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, int nStates)
    : IControl(bounds, paramIdx), mNStates(nStates) {
  mDblAsSingleClick = true;
}

void ISwitchControlBase::OnMouseDown(float, float, const IMouseMod&) {
  // Fewer than two frames (the empty bitmap) still toggles between two positions.
  const int positions = mNStates < kMinStates ? kMinStates : mNStates;
  double v = GetValue() + 1.0 / (positions - 1);
  if (v > kWrapThreshold) v = 0.0;
  SetValue(v);
  SetDirty(true);
}

void ISwitchControlBase::OnMouseUp(float, float, const IMouseMod&) {
  SetDirty(false);
}

} // namespace iplug::igraphics
