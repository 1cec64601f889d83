#include "X11ConnectionWatch.h"

namespace iplug::igraphics {

X11ConnectionWatch::X11ConnectionWatch(Display* display) {
  XSetIOErrorExitHandler(display, &X11ConnectionWatch::OnConnectionLost, this);
}

void X11ConnectionWatch::OnConnectionLost(Display*, void* watch) {
  // Returning instead of exiting: Xlib has flagged the connection, and its calls now return.
  static_cast<X11ConnectionWatch*>(watch)->mLost = true;
}

} // namespace iplug::igraphics
