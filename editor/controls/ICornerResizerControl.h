#pragma once
// The grip in the bottom-right corner that scales the window. It keeps a constant size in window
// points: its square is size / draw scale editor units.

#include "IControl.h"
#include "IGraphics.h"

namespace iplug::igraphics {

class ICornerResizerControl : public IControl {
public:
  /** `graphicsBounds` is the whole editor (editor units); `size` is in window points. */
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                        const IColor& mouseOverColor, const IColor& dragColor, EUIResizerMode mode,
                        bool layoutOnResize);

  void Draw(IDrawing& g) override;
  void OnResize() override;
  void OnRescale() override { OnResize(); }
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  /** Resets the window to its initial size and draw scale. */
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  EUIResizerMode GetMode() const { return mMode; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }

private:
  IRECT mInitialGraphicsBounds;
  float mSize;
  IColor mColor, mMouseOverColor, mDragColor;
  EUIResizerMode mMode;
  bool mLayoutOnResize;
  ECursor mPreviousCursor = ECursor::Arrow;
};

} // namespace iplug::igraphics
