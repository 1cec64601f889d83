#pragma once
// The behaviour of a knob: a vertical (or horizontal) drag with gearing, the scroll wheel, and
// the pointer hidden and pinned while it is held.

#include "IControl.h"

namespace iplug::igraphics {

enum class EDirection { Vertical = 0, Horizontal = 1 };

class IKnobControlBase : public IControl {
public:
  /** Gearing is multiplied by this with Shift or Control held (fine adjustment). */
  static constexpr double kFineGearingFactor = 10.0;
  /** Wheel step per platform scroll unit, coarse and fine, as a share of the range. */
  static constexpr double kWheelStep = 0.01;
  static constexpr double kFineWheelStep = 0.001;

  IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dx, float dy, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  bool IsPressed() const { return mMouseDown; }
  double GetGearing() const { return mGearing; }

private:
  EDirection mDirection;
  double mGearing;
  bool mHideCursorOnDrag = true;
  bool mMouseDown = false;
  double mDragValue = 0.0; // normalized
};

} // namespace iplug::igraphics
