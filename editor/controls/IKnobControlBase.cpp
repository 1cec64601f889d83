/*
 * Turns mouse drags and wheel turns into normalized knob values. A press copies the current value
 * into an accumulator that each drag adds to, so the value follows total motion, not pointer
 * position. Stepped parameters are snapped on output, while the accumulator keeps its unsnapped
 * value.
 */
#include "controls/IKnobControlBase.h"

#include <algorithm>
#include <cmath>

#include "IGraphics.h"
#include "IParam.h"

namespace iplug::igraphics {

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                   double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing) {}

void IKnobControlBase::OnMouseDown(float, float, const IMouseMod&) {
  mMouseDown = true;
  mDragValue = GetValue();
  if (mHideCursorOnDrag) GetUI()->HideMouseCursor(true, true);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&) {
  if (mHideCursorOnDrag) GetUI()->HideMouseCursor(false);
  mMouseDown = false;
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float, float, float dx, float dy, const IMouseMod& mod) {
  // Example: gearing 4 becomes 40 with Shift, so a drag of the knob's full height moves the value
  // by 0.025.
  const double gearing = (mod.S || mod.C) ? mGearing * kFineGearingFactor : mGearing;
  const IRECT& r = GetRECT();
  // Up (negative dy) by the knob's height raises the value by 1 / gearing.
  if (mDirection == EDirection::Vertical)
    mDragValue += static_cast<double>(dy) / (r.T - r.B) / gearing;
  else
    mDragValue += static_cast<double>(dx) / (r.R - r.L) / gearing;
  mDragValue = std::clamp(mDragValue, 0.0, 1.0);

  double v = mDragValue;
  if (const IParam* p = GetParam(); p && p->GetStepped() && p->GetStep() > 0.0)
    v = p->ToNormalized(p->FromNormalized(v));
  SetValue(v);
  SetDirty(true);
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float d) {
  const IParam* p = GetParam();
  if (p && p->GetStepped() && p->GetStep() > 0.0) {
    if (d == 0.f) return;
    const double step = p->GetStep();
    double plain = p->Constrain(p->FromNormalized(GetValue()));
    // Rounds to the step grid before adding one step, so an off-grid value lands on a grid point.
    // The result is kept within the parameter's range.
    plain = p->Constrain(std::round(plain / step) * step + (d > 0.f ? step : -step));
    SetValue(p->ToNormalized(plain));
  } else {
    const double stepPerUnit = (mod.S || mod.C) ? kFineWheelStep : kWheelStep;
    SetValue(GetValue() + d * stepPerUnit);
  }
  SetDirty(true);
}

} // namespace iplug::igraphics
