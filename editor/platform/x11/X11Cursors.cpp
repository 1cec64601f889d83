/*
 * Creates one connection's three cursors up front and frees them on destruction.
 */
#include "X11Cursors.h"

#include <X11/cursorfont.h>

namespace iplug::igraphics {

X11Cursors::X11Cursors(Display* display, Window root)
    : mDisplay(display), mArrow(XCreateFontCursor(display, XC_left_ptr)),
      mSizeNWSE(XCreateFontCursor(display, XC_bottom_right_corner)) {
  // A 1 × 1 bitmap with its bit clear, used as both shape and mask, gives a cursor with no visible
  // pixel.
  static const char kEmptyBits[] = {0};
  const Pixmap empty = XCreateBitmapFromData(display, root, kEmptyBits, 1, 1);
  XColor black{};
  mHidden = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
}

X11Cursors::~X11Cursors() {
  XFreeCursor(mDisplay, mArrow);
  XFreeCursor(mDisplay, mSizeNWSE);
  XFreeCursor(mDisplay, mHidden);
}

Cursor X11Cursors::Get(X11PointerShape shape) const {
  // Any shape other than SizeNWSE gets the arrow.
  return shape == X11PointerShape::SizeNWSE ? mSizeNWSE : mArrow;
}

} // namespace iplug::igraphics
