#pragma once
// Bookkeeping of a pinned pointer: how far each motion event moved it, in screen pixels, while the
// view keeps warping it back to the pin. An event's serial is the last request the server had
// handled when it made the event, so events made before a warp took effect are measured from
// where the pointer was then, and the warp's own motion comes out as no movement.

namespace iplug::igraphics {

struct X11PixelDelta {
  int dx = 0;
  int dy = 0;
};

class X11PointerPin {
public:
  /** Pins at screen position (x, y), where the pointer is as of the last event handled. */
  void Pin(int x, int y);
  void Unpin() { mPinned = false; }
  bool IsPinned() const { return mPinned; }
  int X() const { return mPinX; }
  int Y() const { return mPinY; }

  /** Movement reported by a motion event at screen (x, y) carrying `serial`. */
  X11PixelDelta OnMotion(int x, int y, unsigned long serial);
  /** True when the pointer is away from the pin and no warp back is on its way. */
  bool NeedsWarp() const;
  /** A warp to the pin went out as request `serial`. */
  void OnWarpSent(unsigned long serial);

private:
  bool mPinned = false;
  int mPinX = 0, mPinY = 0;
  int mLastX = 0, mLastY = 0; // where the pointer was at the last event
  bool mWarpPending = false;
  unsigned long mWarpSerial = 0;
};

} // namespace iplug::igraphics
