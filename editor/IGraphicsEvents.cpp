// Pointer dispatch of the graphics context: targets, capture, the press path and pointer-over.

#include "IGraphics.h"

#include <algorithm>
#include <cmath>

#include "IGEditorDelegate.h"
#include "IHostViewContainer.h"
#include "controls/ICornerResizerControl.h"

namespace iplug::igraphics {

// A captured control takes every non-hover event wherever the pointer is. Otherwise the corner
// resizer wins when it covers the point, and the controls are searched from the last attached to
// the first, so one drawn on top of another gets the event. Controls that ignore the mouse are
// skipped, and so is the background when looking for hover. When nothing contains the point, the
// result is null.
IControl* IGraphics::GetMouseControl(float x, float y, bool mouseOver) const {
  if (!mouseOver && mCapturedControl) return mCapturedControl;
  if (mCornerResizer && mCornerResizer->GetRECT().Contains(x, y)) return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl* c = it->get();
    if (c->GetIgnoreMouse() || (mouseOver && c == mBackground)) continue;
    if (c->GetRECT().Contains(x, y)) return c;
  }
  return nullptr;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod, int clickCount) {
  // Window points become editor units by dividing by the draw scale, so at scale 2 a press at
  // (200, 100) lands on unit (100, 50). Click counts 2 and 4 take the double-click path; counts 1
  // and 3, and zero or negative counts, are plain presses.
  const float ux = x / mDrawScale, uy = y / mDrawScale;
  if (clickCount > 0 && clickCount % 2 == 0)
    OnMouseDblClickUnits(ux, uy, mod);
  else
    OnMouseDownUnits(ux, uy, mod);
}

void IGraphics::OnMouseDownUnits(float x, float y, const IMouseMod& mod) {
  // OnDragResize later measures a scale drag against this press point.
  mMouseDownX = x;
  mMouseDownY = y;
  IControl* control = GetMouseControl(x, y, false);
  if (!control) return;
  // Capture is taken before the host is asked, so the two early exits below can release it and
  // later drags and the release never reach the control.
  mCapturedControl = control;

  const int paramIdx = control->GetParamIdx();
  const bool hasParam = control->GetParam() != nullptr;
  if (hasParam && mHostViewContainer &&
      mHostViewContainer->HandleParameterMouseDown(paramIdx, HostModifierMask(mod))) {
    ReleaseMouseCapture(); // the host took the press
    return;
  }
  if (hasParam && mod.R) {
    // The right button opens the control's context menu, which no control here fills.
    ReleaseMouseCapture();
    return;
  }
  // This is paired with the End call in OnMouseUp, which uses the same has-parameter test on the
  // captured control.
  if (hasParam) mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
  control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseDblClickUnits(float x, float y, const IMouseMod& mod) {
  IControl* control = GetMouseControl(x, y, false);
  if (!control) return;
  // A control that treats double-clicks as single clicks goes through the full press path.
  // Otherwise capture is released straight away, so the following release reaches no control and
  // sends no End, matching the missing Begin.
  if (control->GetMouseDblAsSingleClick()) {
    OnMouseDownUnits(x, y, mod);
    return;
  }
  mMouseDownX = x;
  mMouseDownY = y;
  mCapturedControl = control;
  control->OnMouseDblClick(x, y, mod);
  ReleaseMouseCapture();
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod) {
  const float ux = x / mDrawScale, uy = y / mDrawScale;
  if (IControl* control = mCapturedControl) {
    control->OnMouseUp(ux, uy, mod);
    if (control->GetParam()) mDelegate.EndInformHostOfParamChangeFromUI(control->GetParamIdx());
    mCapturedControl = nullptr;
  }
  if (mResizingInProcess) EndDragResize();
  // A pointer-out that arrived during capture is applied only now. Otherwise hover is worked out
  // again at the release point, because drags never update it.
  if (mMouseOutDuringCapture) {
    mMouseOutDuringCapture = false;
    OnMouseOut();
  } else if (mEnableMouseOver) {
    UpdateMouseOver(GetMouseControl(ux, uy, true), ux, uy, mod);
  }
}

void IGraphics::OnMouseDrag(float x, float y, float dx, float dy, const IMouseMod& mod) {
  const float ux = x / mDrawScale, uy = y / mDrawScale;
  // While the corner resizer is being dragged, every drag resizes and no control sees it. Deltas
  // are converted to units like the position.
  if (mResizingInProcess) {
    OnDragResize(ux, uy);
    return;
  }
  if (mCapturedControl && (dx != 0.f || dy != 0.f))
    mCapturedControl->OnMouseDrag(ux, uy, dx / mDrawScale, dy / mDrawScale, mod);
}

void IGraphics::OnDragResize(float x, float y) {
  if (!mCornerResizer) return;
  // In Size mode the pointer's unit position becomes the new width and height, and Resize clamps
  // them.
  if (mCornerResizer->GetMode() == EUIResizerMode::Size) {
    // Far beyond any limit, but inside int, so the conversion is defined; NaN stays out.
    constexpr float kMaxUnits = 1e6f;
    if (!(std::fabs(x) < kMaxUnits && std::fabs(y) < kMaxUnits)) return;
    Resize(static_cast<int>(x), static_cast<int>(y), mDrawScale);
    return;
  }
  // The scale is window points over the pressed units. With a press at (400, 300) and the pointer
  // at points (600, 390), min(1.5, 1.3) gives scale 1.3. A non-positive or NaN press point is
  // skipped.
  if (!(mMouseDownX > 0.f && mMouseDownY > 0.f)) return;
  // The editor point pressed stays under the pointer along the axis that limits.
  const float scale = std::min(x * mDrawScale / mMouseDownX, y * mDrawScale / mMouseDownY);
  Resize(mWidth, mHeight, scale);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) {
  // Wheel events go to the captured control if there is one, else to the control under the
  // pointer.
  if (IControl* control = GetMouseControl(x / mDrawScale, y / mDrawScale, false))
    control->OnMouseWheel(x / mDrawScale, y / mDrawScale, mod, delta);
}

void IGraphics::OnMouseMove(float x, float y, const IMouseMod& mod) {
  if (!mEnableMouseOver) return;
  const float ux = x / mDrawScale, uy = y / mDrawScale;
  UpdateMouseOver(GetMouseControl(ux, uy, true), ux, uy, mod);
}

void IGraphics::UpdateMouseOver(IControl* control, float x, float y, const IMouseMod& mod) {
  // Only a change of target sends events: the old control gets OnMouseOut before the new one gets
  // OnMouseOver.
  if (control == mMouseOverControl) return;
  if (mMouseOverControl) mMouseOverControl->OnMouseOut();
  mMouseOverControl = control;
  if (control) control->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut() {
  if (mCapturedControl) {
    // The captured control keeps its hover state until the release.
    mMouseOutDuringCapture = true; // handled at the release
    return;
  }
  if (mMouseOverControl) mMouseOverControl->OnMouseOut();
  mMouseOverControl = nullptr;
}

} // namespace iplug::igraphics
