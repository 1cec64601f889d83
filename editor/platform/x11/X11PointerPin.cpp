#include "X11PointerPin.h"

namespace iplug::igraphics {

void X11PointerPin::Pin(int x, int y) {
  mPinned = true;
  mPinX = mLastX = x;
  mPinY = mLastY = y;
  mWarpPending = false;
}

X11PixelDelta X11PointerPin::OnMotion(int x, int y, unsigned long serial) {
  if (mWarpPending && serial >= mWarpSerial) {
    // The server had warped the pointer to the pin before it made this event.
    mWarpPending = false;
    mLastX = mPinX;
    mLastY = mPinY;
  }
  const X11PixelDelta delta{x - mLastX, y - mLastY};
  mLastX = x;
  mLastY = y;
  return delta;
}

bool X11PointerPin::NeedsWarp() const {
  return mPinned && !mWarpPending && (mLastX != mPinX || mLastY != mPinY);
}

void X11PointerPin::OnWarpSent(unsigned long serial) {
  mWarpPending = true;
  mWarpSerial = serial;
}

} // namespace iplug::igraphics
