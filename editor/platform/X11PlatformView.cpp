/*
 * Joins an X11View and IGraphics both ways: the view's callbacks become IGraphics mouse, time and
 * scale calls, and IGraphics's pointer, cursor, size and presentation requests go to the view.
 * Presentation is deferred: Present only gathers the dirty areas into mPending in editor units,
 * IsDirty hands them to the view scaled by the draw scale, and OnPaint copies the backing surface
 * and clears mPending.
 */
#include "platform/X11PlatformView.h"

#include <cairo.h>

#include "IGraphics.h"

namespace iplug::igraphics {

namespace {

IMouseMod ButtonMod(X11Button button, const X11Modifiers& m) {
  return MakeMouseMod(button == X11Button::Right, m.shift, m.control, m.option, m.command);
}

// A drag or a move: the button held decides, the left one first.
IMouseMod HeldMod(const X11Modifiers& m) {
  // With neither button held the mod is built directly with both leading flags false; otherwise
  // !m.left is true only when the right button alone is held.
  if (!m.left && !m.right) return IMouseMod{false, false, m.shift, m.control, m.option};
  return MakeMouseMod(!m.left, m.shift, m.control, m.option, m.command);
}

} // namespace

std::unique_ptr<X11PlatformView> X11PlatformView::Open(IGraphics& ui, unsigned long parentWindow,
                                                       const std::string& title, std::string& error,
                                                       float screenScale) {
  std::unique_ptr<X11PlatformView> view(new X11PlatformView(ui));
  X11ViewOptions options;
  options.widthPt = ui.WindowWidth();
  options.heightPt = ui.WindowHeight();
  options.parentWindow = parentWindow;
  options.title = title;
  options.screenScale = screenScale;
  const IColor& background = ui.GetBackgroundColor();
  // Packed as 0xRRGGBB: R 0x20, G 0x40, B 0x60 give 0x204060.
  options.backgroundRgb = static_cast<uint32_t>(background.R) << 16 |
                          static_cast<uint32_t>(background.G) << 8 |
                          static_cast<uint32_t>(background.B);
  // This object is handed in as the view's client, so the view outlives nothing it calls back
  // into.
  view->mView = X11View::Open(*view, options, error);
  if (!view->mView) return nullptr;
  return view;
}

void* X11PlatformView::GetNativeHandle() {
  // The window id is widened through uintptr_t so that it fits a pointer.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mView->GetWindowId()));
}

void X11PlatformView::Present(const IRECTList& dirty) {
  for (const IRECT& r : dirty)
    mPending = mPending.Union(r);
}

void X11PlatformView::HideMouseCursor(bool hide, bool lock) {
  if (hide && lock)
    mView->HidePointerAndPin();
  else if (!hide)
    mView->ShowPointer();
}

void X11PlatformView::SetMouseCursor(ECursor shape) {
  // Only SizeNWSE is mapped; every other shape becomes the arrow.
  mView->SetPointerShape(shape == ECursor::SizeNWSE ? X11PointerShape::SizeNWSE
                                                    : X11PointerShape::Arrow);
}

void X11PlatformView::OnPress(X11Button button, float x, float y, const X11Modifiers& mods,
                              int clickCount) {
  mUI.OnMouseDown(x, y, ButtonMod(button, mods), clickCount);
}

void X11PlatformView::OnRelease(X11Button button, float x, float y, const X11Modifiers& mods) {
  mUI.OnMouseUp(x, y, ButtonMod(button, mods));
}

void X11PlatformView::OnDrag(float x, float y, float dx, float dy, const X11Modifiers& mods) {
  mUI.OnMouseDrag(x, y, dx, dy, HeldMod(mods));
}

void X11PlatformView::OnWheel(float x, float y, float delta, const X11Modifiers& mods) {
  mUI.OnMouseWheel(x, y, HeldMod(mods), delta);
}

void X11PlatformView::OnPointerMoved(float x, float y, const X11Modifiers& mods) {
  mUI.OnMouseMove(x, y, HeldMod(mods));
}

void X11PlatformView::OnPointerLeft() {
  mUI.OnMouseOut();
}

void X11PlatformView::OnTick(double nowMs) {
  // The first tick fixes the origin so that the core's clock carries on from where it stands: now
  // 5000 with the core at 0 gives origin 5000, and a tick at 5016 advances it by 5016 - 5000 - 0 =
  // 16 ms.
  if (mClockOriginMs < 0.0) mClockOriginMs = nowMs - mUI.GetClock().NowMs();
  mUI.AdvanceTime(nowMs - mClockOriginMs - mUI.GetClock().NowMs());
}

bool X11PlatformView::IsDirty(X11Rect& area) {
  if (mPending.Empty()) return false;
  const float s = mUI.GetDrawScale();
  area = X11Rect{mPending.L * s, mPending.T * s, mPending.W() * s, mPending.H() * s};
  return true;
}

void X11PlatformView::OnPaint(cairo_t* cr, const X11Rect& area) {
  const bool full =
      area.x <= 0.f && area.y <= 0.f && area.w >= mUI.WindowWidth() && area.h >= mUI.WindowHeight();
  if (full) mUI.DrawAll(); // a new surface: the core's backing may be new too
  // Cleared before the backing is checked, so IsDirty stops reporting the area even when there is
  // no surface to copy.
  mPending = IRECT();
  cairo_surface_t* backing = mUI.GetBackingSurface();
  if (!backing) return;
  // `cr` works in points; the backing surface holds device pixels.
  const double s = mUI.GetScreenScale();
  cairo_save(cr);
  // With screen scale 2, a backing 200 pixels wide fills 100 points.
  cairo_scale(cr, 1.0 / s, 1.0 / s);
  cairo_set_source_surface(cr, backing, 0, 0);
  // SOURCE replaces what is there rather than blending over it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

void X11PlatformView::OnScreenScaleChanged(float scale) {
  mUI.SetScreenScale(scale);
}

} // namespace iplug::igraphics
