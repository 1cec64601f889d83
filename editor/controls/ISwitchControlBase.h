#pragma once
// The behaviour of a switch: each press steps to the next position, wrapping after the last.
// A double-click counts as a press.

#include "IControl.h"

namespace iplug::igraphics {

class ISwitchControlBase : public IControl {
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx, int nStates);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;

  int GetNStates() const { return mNStates; }

private:
  int mNStates;
};

} // namespace iplug::igraphics
