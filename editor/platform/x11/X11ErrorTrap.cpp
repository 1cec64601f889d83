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
  if (Traps().empty()) gPreviousHandler = XSetErrorHandler(&OnXError);
  Traps().push_back(this);
}

X11ErrorTrap::~X11ErrorTrap() {
  auto& traps = Traps();
  traps.erase(std::remove(traps.begin(), traps.end(), this), traps.end());
  if (!traps.empty()) return;
  // Put the earlier handler back, unless someone installed theirs on top of ours meanwhile.
  const XErrorHandler current = XSetErrorHandler(gPreviousHandler);
  if (current != &OnXError) XSetErrorHandler(current);
}

void X11ErrorTrap::Note(const XErrorEvent& error) {
  ++mCount;
  mLastErrorCode = error.error_code;
}

} // namespace iplug::igraphics
