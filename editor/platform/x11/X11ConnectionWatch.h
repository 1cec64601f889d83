#pragma once
// Keeps the loss of the X server (the server ends, the connection breaks) from ending the
// process. Xlib's own reaction to a broken connection is exit(), which inside a host would take
// the host down with a plug-in's window. While a watch exists for a connection, a broken
// connection only marks it lost: Xlib turns every later call on that connection into a no-op, the
// owner sees IsLost() and closes its window without further requests, and XCloseDisplay still
// frees the connection. Every X11 window of the editor holds one for its own connection; anything
// else with a connection of its own (a plug-in format's UI wrapper) can use it the same way.
// Needs libX11 1.7 or later (XSetIOErrorExitHandler). Xlib's I/O error handler is process-wide:
// while any watch exists, one of ours answers for the watched connections and hands every other
// connection's error to the handler installed before (the host's, or Xlib's exiting one). Main
// thread only.

#include <X11/Xlib.h>

namespace iplug::igraphics {

class X11ConnectionWatch {
public:
  /** Watches `display`, which must be closed before the watch goes (Xlib keeps a pointer). */
  explicit X11ConnectionWatch(Display* display);
  ~X11ConnectionWatch();
  X11ConnectionWatch(const X11ConnectionWatch&) = delete;
  X11ConnectionWatch& operator=(const X11ConnectionWatch&) = delete;

  /** True once the connection broke; no request on it reaches a server any more. */
  bool IsLost() const { return mLost; }

private:
  static void OnConnectionLost(Display* display, void* watch);

  Display* mDisplay; // compared only: it may be closed already when the watch goes
  bool mLost = false;
};

} // namespace iplug::igraphics
