#pragma once
// What an X11 view drives: the pointer events, timers, painting and window notifications that the
// editor receives from a real window. Every call comes on the thread that runs the view's loop.
// Positions are window points (floats, origin top left, y downwards): window pixels divided by
// the screen scale.

#include <cairo.h>

namespace iplug::igraphics {

/** Buttons and modifier keys of a pointer event, as the X server reports them. */
struct X11Modifiers {
  bool left = false;    // left button: the one pressed or released, or held during a drag
  bool right = false;   // right button, likewise
  bool shift = false;   // Shift
  bool control = false; // Control
  bool option = false;  // Alt (Mod1)
  bool command = false; // Super (Mod4)
};

enum class X11Button { Left, Right };

/** A rectangle in window points. */
struct X11Rect {
  float x = 0.f;
  float y = 0.f;
  float w = 0.f;
  float h = 0.f;
};

class X11ViewClient {
public:
  virtual ~X11ViewClient() = default;

  /**
   * A button went down. `clickCount` is 1 for a single press, 2 when the same button was pressed
   * within the multi-click time and a few points of the previous press, 3 after that, and so on.
   */
  virtual void OnPress(X11Button button, float x, float y, const X11Modifiers& mods,
                       int clickCount) = 0;
  virtual void OnRelease(X11Button button, float x, float y, const X11Modifiers& mods) = 0;
  /**
   * The pointer moved with a button held; dx, dy is the movement since the previous pointer event.
   * While the pointer is pinned, x, y is the pin and dx, dy the movement away from it.
   */
  virtual void OnDrag(float x, float y, float dx, float dy, const X11Modifiers& mods) = 0;
  /** One wheel notch: delta +1 up, -1 down. */
  virtual void OnWheel(float x, float y, float delta, const X11Modifiers& mods) = 0;
  /** The pointer moved (or entered the window) with no button held. */
  virtual void OnPointerMoved(float x, float y, const X11Modifiers& mods) = 0;
  virtual void OnPointerLeft() = 0;

  /** Redraw timer, 60 times a second; `nowMs` is the view's monotonic clock. */
  virtual void OnTick(double nowMs) = 0;
  /**
   * Asked once after every tick. Answers whether anything must be drawn and, if so, the area
   * (window points) that the following OnPaint will change.
   */
  virtual bool IsDirty(X11Rect& area) = 0;
  /**
   * Draws at least `area` into `cr`: an image surface of the window's pixel size with the
   * device scale set to the screen scale, so `cr` works in window points. `cr` is clipped to
   * `area` and to the client's size (the view paints the rest of the window). Called after a
   * dirty tick, and with the client's whole size when the surface is new (open, resize by the
   * client or the host, new screen scale) and must be drawn in full.
   */
  virtual void OnPaint(cairo_t* cr, const X11Rect& area) = 0;

  /** Idle timer, every 20 ms. */
  virtual void OnIdle(double nowMs) = 0;

  /** The screen scale changed; the window keeps its size in points and has new pixels. */
  virtual void OnScreenScaleChanged(float scale) = 0;
  /**
   * The user asked to close the top-level window, or the window was destroyed from outside (a
   * host destroying its parent window), or the connection to the X server was lost. The loop
   * stops; the view is to be destroyed next.
   */
  virtual void OnWindowClosed() = 0;
};

} // namespace iplug::igraphics
