#pragma once
// What an X11 view offers its client: pointer hiding and pinning, pointer shapes, window size,
// screen scale and clock. Called on the view's thread, also from inside the client's callbacks.

namespace iplug::igraphics {

enum class X11PointerShape { Arrow, SizeNWSE };

class X11ViewServices {
public:
  virtual ~X11ViewServices() = default;

  /**
   * Hides the pointer and pins it where it is: every later motion warps it back to the pin and
   * reports the movement away from the pin. Meant for a drag: the press's implicit grab keeps
   * the motion coming wherever the pointer goes.
   */
  virtual void HidePointerAndPin() = 0;
  /** Shows the pointer again, at the pin, with the current shape. No-op when not hidden. */
  virtual void ShowPointer() = 0;

  /** Shape shown over the window; while hidden, remembered and shown by ShowPointer. */
  virtual void SetPointerShape(X11PointerShape shape) = 0;
  virtual X11PointerShape GetPointerShape() const = 0;

  /**
   * The client's size in points, at least 1 × 1: the window (and its drawing surface) takes it.
   * A host may later give the window another size (followed on every configure): the client
   * keeps drawing at the top left, the rest shows the view's background.
   */
  virtual void Resize(int widthPt, int heightPt) = 0;
  /** The client's size in points, as last set (not the size a host gave the window). */
  virtual int GetWidthPt() const = 0;
  virtual int GetHeightPt() const = 0;

  /** Window pixels per point: Xft.dpi / 96 from the root window's resources, 1 when unset. */
  virtual float GetScreenScale() const = 0;

  /** Monotonic milliseconds; the clock of the tick and idle timers. */
  virtual double NowMs() const = 0;
};

} // namespace iplug::igraphics
