#pragma once
// Keeps X protocol errors on one connection from ending the process. Xlib's default handler
// exits, which inside a host would take the host down with a plug-in's window (for instance when
// the host destroys the parent window first). While a trap exists, errors on its connection are
// counted and otherwise ignored; errors on other connections still reach the handler that was
// installed before. A lost connection (the server gone, the client killed) is noted too instead
// of ending the process: Xlib then answers every call on that connection without doing anything,
// and the view closes. Main thread only: the error handlers are process-wide.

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
  /** True once the connection to the server was lost; nothing is drawn or received after. */
  bool ConnectionLost() const { return mConnectionLost; }
  void NoteConnectionLost() { mConnectionLost = true; }

private:
  Display* mDisplay;
  int mCount = 0;
  int mLastErrorCode = 0;
  bool mConnectionLost = false;
};

} // namespace iplug::igraphics
