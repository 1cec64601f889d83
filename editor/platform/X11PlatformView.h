#pragma once
// The graphics core shown in an X11 window: adapts the X11 view's client interface (events,
// ticks, painting) to IGraphics's entry points, and IGraphics's platform requests (pointer,
// shape, size) to the X11 view's services. Everything runs on the thread of the view's loop.

#include <memory>
#include <string>

#include "X11View.h"
#include "platform/IPlatformView.h"

namespace iplug::igraphics {

class IGraphics;

class X11PlatformView final : public IPlatformView, public X11ViewClient {
public:
  /**
   * Opens a window of `ui`'s window size: a child of `parentWindow`, or top-level (titled) when
   * it is 0. `screenScale` > 0 is a scale the host gave, used instead of Xft.dpi. Null with
   * `error` set when no window could be opened.
   */
  static std::unique_ptr<X11PlatformView> Open(IGraphics& ui, unsigned long parentWindow,
                                               const std::string& title, std::string& error,
                                               float screenScale = 0.f);

  /** Runs the window's loop until it is closed. */
  void Run() { mView->Run(); }
  X11View& GetX11View() { return *mView; }

  // --- IPlatformView ---
  float GetScreenScale() const override { return mView->GetScreenScale(); }
  void* GetNativeHandle() override;
  void Present(const IRECTList& dirty) override;
  void HideMouseCursor(bool hide, bool lock) override;
  void SetMouseCursor(ECursor shape) override;
  void ResizeView(int widthPt, int heightPt) override { mView->Resize(widthPt, heightPt); }

  // --- X11ViewClient ---
  void OnPress(X11Button button, float x, float y, const X11Modifiers& mods,
               int clickCount) override;
  void OnRelease(X11Button button, float x, float y, const X11Modifiers& mods) override;
  void OnDrag(float x, float y, float dx, float dy, const X11Modifiers& mods) override;
  void OnWheel(float x, float y, float delta, const X11Modifiers& mods) override;
  void OnPointerMoved(float x, float y, const X11Modifiers& mods) override;
  void OnPointerLeft() override;
  /** Moves the core's clock to the view's: the core runs its redraw and idle ticks. */
  void OnTick(double nowMs) override;
  bool IsDirty(X11Rect& area) override;
  /** Copies the core's backing surface; a full paint (new surface) redraws it first. */
  void OnPaint(cairo_t* cr, const X11Rect& area) override;
  /** Nothing: the core's clock runs the idle timer. */
  void OnIdle(double) override {}
  void OnScreenScaleChanged(float scale) override;
  void OnWindowClosed() override {}

private:
  explicit X11PlatformView(IGraphics& ui) : mUI(ui) {}

  IGraphics& mUI;
  std::unique_ptr<X11View> mView;
  double mClockOriginMs = -1.0; // the view's time at the core's time 0
  IRECT mPending;               // presented but not yet painted, editor units
};

} // namespace iplug::igraphics
