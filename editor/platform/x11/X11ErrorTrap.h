#pragma once
// Keeps X protocol errors on one connection from ending the process. Xlib's default handler
// exits, which inside a host would take the host down with a plug-in's window (for instance when
// the host destroys the parent window first). While a trap exists, errors on its connection are
// counted and otherwise ignored; errors on other connections still reach the handler that was
// installed before. Main thread only: the error handler is process-wide.

#include <X11/Xlib.h>

namespace iplug::igraphics {

class X11ErrorTrap {
public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  Display* GetDisplay() const { return mDisplay; }
  /** Errors seen so far; call XSync first to be sure a request's error has arrived. */
  int Count() const { return mCount; }
  /** X error code of the last error (BadWindow, ...), 0 when none. */
  int LastErrorCode() const { return mLastErrorCode; }
  void Note(const XErrorEvent& error);

private:
  Display* mDisplay;
  int mCount = 0;
  int mLastErrorCode = 0;
};

} // namespace iplug::igraphics
