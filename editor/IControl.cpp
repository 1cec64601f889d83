/*
 * Gives a control its default behaviour: attaching to a graphics context, finding its parameter
 * through the delegate, drawing the host highlight dot, and the value and dirty paths. A user edit
 * fans out from SetDirty(true) to the parameter, the peer controls and the action function. Values
 * from the plug-in arrive through SetValueFromDelegate and SetDirty(false), so they are never sent
 * back.
 */
#include "IControl.h"

#include <algorithm>

#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "drawing/IDrawing.h"

namespace iplug::igraphics {

namespace {
// The host highlight: a dot of this radius, this far in from the top-right corner.
constexpr float kHighlightRadius = 2.f;
constexpr float kHighlightInset = 5.f;
} // namespace

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(actionFunc)) {}

void IControl::Attach(IGraphics& ui, int tag, const char* group) {
  mUI = &ui;
  mTag = tag;
  mGroup = group ? group : "";
  // The hooks run only after mUI, the tag and the group are set, so overrides can already reach
  // the context.
  OnInit();
  OnResize();
  OnRescale();
}

IGEditorDelegate* IControl::GetDelegate() const {
  return mUI ? &mUI->GetDelegate() : nullptr;
}

const IParam* IControl::GetParam() const {
  IGEditorDelegate* dlg = GetDelegate();
  // Null when detached or when the index is out of range, kNoParameter (-1) included.
  if (!dlg || mParamIdx < 0 || mParamIdx >= dlg->NParams()) return nullptr;
  return dlg->GetParam(mParamIdx);
}

void IControl::DrawWithHighlight(IDrawing& g) {
  Draw(g);
  if (mHighlighted)
    g.FillCircle(mHighlightColor, mRECT.R - kHighlightInset, mRECT.T + kHighlightInset,
                 kHighlightRadius);
}

void IControl::OnMouseDown(float, float, const IMouseMod&) {}
void IControl::OnMouseUp(float, float, const IMouseMod&) {}
void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}
void IControl::OnMouseDblClick(float, float, const IMouseMod&) {}
void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}

void IControl::OnMouseOver(float, float, const IMouseMod&) {
  if (!mMouseIsOver) {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut() {
  if (mMouseIsOver) {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

void IControl::SetValue(double normalized) {
  mValue = std::clamp(normalized, 0.0, 1.0);
}

void IControl::SetValueFromDelegate(double normalized) {
  // Compared with the unclamped input: 1.2 against a stored 1.0 differs, so it is stored again,
  // clamped to 1.0, and redrawn.
  if (mValue != normalized) {
    SetValue(normalized);
    SetDirty(false);
  }
}

void IControl::SetDirty(bool triggerAction) {
  mValue = std::clamp(mValue, 0.0, 1.0);
  mDirty = true;
  if (!triggerAction || !mUI) return;
  // Sent only when the parameter exists; peers and the action function still run for a control
  // without one.
  if (GetParam()) GetDelegate()->SendParameterValueFromUI(mParamIdx, mValue);
  mUI->UpdatePeers(this);
  if (mActionFunc) mActionFunc(this);
}

void IControl::SetHighlight(bool highlighted, const IColor& color) {
  mHighlighted = highlighted;
  mHighlightColor = color;
  SetDirty(false);
}

} // namespace iplug::igraphics
