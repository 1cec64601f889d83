#include "X11ErrorTrap.h"

#include <algorithm>
#include <vector>

namespace iplug::igraphics {

namespace {

std::vector<X11ErrorTrap*>& Traps() {
  static std::vector<X11ErrorTrap*> traps;
  return traps;
}

XErrorHandler gPreviousHandler = nullptr;
XIOErrorHandler gPreviousIOHandler = nullptr;

X11ErrorTrap* TrapOf(Display* display) {
  for (X11ErrorTrap* trap : Traps())
    if (trap->GetDisplay() == display) return trap;
  return nullptr;
}

// Xlib calls this first on a lost connection, then the connection's exit handler, whose default
// ends the process. Both return for a trapped connection, and Xlib carries on without it.
int OnXIOError(Display* display) {
  if (X11ErrorTrap* trap = TrapOf(display)) {
    trap->NoteConnectionLost();
    return 0;
  }
  return gPreviousIOHandler ? gPreviousIOHandler(display) : 0;
}

void OnXIOErrorExit(Display*, void* trap) {
  static_cast<X11ErrorTrap*>(trap)->NoteConnectionLost();
}

int OnXError(Display* display, XErrorEvent* error) {
  for (X11ErrorTrap* trap : Traps())
    if (trap->GetDisplay() == display) {
      trap->Note(*error);
      return 0;
    }
  return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display) {
  if (Traps().empty()) {
    gPreviousHandler = XSetErrorHandler(&OnXError);
    gPreviousIOHandler = XSetIOErrorHandler(&OnXIOError);
  }
  Traps().push_back(this);
  XSetIOErrorExitHandler(display, &OnXIOErrorExit, this);
}

X11ErrorTrap::~X11ErrorTrap() {
  auto& traps = Traps();
  traps.erase(std::remove(traps.begin(), traps.end(), this), traps.end());
  if (!traps.empty()) return;
  // Put the earlier handler back, unless someone installed theirs on top of ours meanwhile.
  const XErrorHandler current = XSetErrorHandler(gPreviousHandler);
  if (current != &OnXError) XSetErrorHandler(current);
  const XIOErrorHandler currentIO = XSetIOErrorHandler(gPreviousIOHandler);
  if (currentIO != &OnXIOError) XSetIOErrorHandler(currentIO);
}

void X11ErrorTrap::Note(const XErrorEvent& error) {
  ++mCount;
  mLastErrorCode = error.error_code;
}

} // namespace iplug::igraphics
