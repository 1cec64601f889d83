/*
 * Draws a triangular resize grip at the bottom-right corner of the initial editor bounds. Pressing
 * it starts a drag resize, and a double-click restores the initial size at draw scale 1. Hovering
 * shows a diagonal resize cursor, and the previous cursor comes back when the pointer leaves.
 */
#include "controls/ICornerResizerControl.h"

#include "drawing/IDrawing.h"

namespace iplug::igraphics {

namespace {
// The draw scale a double-click returns to.
constexpr float kResetDrawScale = 1.f;
} // namespace

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size,
                                             const IColor& color, const IColor& mouseOverColor,
                                             const IColor& dragColor, EUIResizerMode mode,
                                             bool layoutOnResize)
    : IControl(graphicsBounds), mInitialGraphicsBounds(graphicsBounds), mSize(size), mColor(color),
      mMouseOverColor(mouseOverColor), mDragColor(dragColor), mMode(mode),
      mLayoutOnResize(layoutOnResize) {}

void ICornerResizerControl::OnResize() {
  // Example: size 20 at draw scale 2 gives a 10-unit square, which is 20 points on screen.
  const float s = mSize / GetUI()->GetDrawScale();
  const IRECT& b = mInitialGraphicsBounds;
  SetRECT({b.R - s, b.B - s, b.R, b.B});
  SetDirty(false);
}

void ICornerResizerControl::Draw(IDrawing& g) {
  // The drag colour takes precedence over the hover colour while the editor is resizing.
  const IColor& color = GetUI()->IsResizing() ? mDragColor
                        : GetMouseIsOver()    ? mMouseOverColor
                                              : mColor;
  const IRECT& r = GetRECT();
  g.FillTriangle(color, r.L, r.B, r.R, r.T, r.R, r.B);
}

void ICornerResizerControl::OnMouseDown(float, float, const IMouseMod&) {
  GetUI()->StartDragResize();
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDblClick(float, float, const IMouseMod&) {
  GetUI()->Resize(static_cast<int>(mInitialGraphicsBounds.W()),
                  static_cast<int>(mInitialGraphicsBounds.H()), kResetDrawScale);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  if (!GetMouseIsOver()) {
    // Saved only on entry, so repeated hover events do not replace the saved cursor with the
    // resize cursor.
    mPreviousCursor = GetUI()->GetMouseCursor();
    GetUI()->SetMouseCursor(ECursor::SizeNWSE);
  }
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut() {
  if (GetMouseIsOver()) GetUI()->SetMouseCursor(mPreviousCursor);
  IControl::OnMouseOut();
}

} // namespace iplug::igraphics
