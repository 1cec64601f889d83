#pragma once
// The pointer shapes of one connection: the arrow, the north-west/south-east resize shape, and an
// invisible shape for a hidden pointer. Plain Xlib: the cursor font and a 1 × 1 empty bitmap.

#include <X11/Xlib.h>

#include "X11ViewServices.h"

namespace iplug::igraphics {

class X11Cursors {
public:
  X11Cursors(Display* display, Window root);
  ~X11Cursors();
  X11Cursors(const X11Cursors&) = delete;
  X11Cursors& operator=(const X11Cursors&) = delete;

  Cursor Get(X11PointerShape shape) const;
  Cursor Hidden() const { return mHidden; }

private:
  Display* mDisplay;
  Cursor mArrow;
  Cursor mSizeNWSE;
  Cursor mHidden;
};

} // namespace iplug::igraphics
