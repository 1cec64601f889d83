#include "X11ConnectionWatch.h"

#include <algorithm>
#include <vector>

namespace iplug::igraphics {

namespace {

std::vector<Display*>& Watched() {
  static std::vector<Display*> displays;
  return displays;
}

XIOErrorHandler gPreviousHandler = nullptr;

// Xlib's own handler exits right away; for a watched connection, return instead, so Xlib goes on
// to the connection's exit handler (the watch's), which returns too.
int OnIOError(Display* display) {
  const auto& watched = Watched();
  if (std::find(watched.begin(), watched.end(), display) != watched.end()) return 0;
  return gPreviousHandler ? gPreviousHandler(display) : 0;
}

} // namespace

X11ConnectionWatch::X11ConnectionWatch(Display* display) : mDisplay(display) {
  if (Watched().empty()) gPreviousHandler = XSetIOErrorHandler(&OnIOError);
  Watched().push_back(display);
  XSetIOErrorExitHandler(display, &X11ConnectionWatch::OnConnectionLost, this);
}

X11ConnectionWatch::~X11ConnectionWatch() {
  auto& watched = Watched();
  if (auto it = std::find(watched.begin(), watched.end(), mDisplay); it != watched.end())
    watched.erase(it);
  if (!watched.empty()) return;
  // Put the earlier handler back, unless someone installed theirs on top of ours meanwhile.
  const XIOErrorHandler current = XSetIOErrorHandler(gPreviousHandler);
  if (current != &OnIOError) XSetIOErrorHandler(current);
}

void X11ConnectionWatch::OnConnectionLost(Display*, void* watch) {
  // Returning instead of exiting: Xlib has flagged the connection, and its calls now return.
  static_cast<X11ConnectionWatch*>(watch)->mLost = true;
}

} // namespace iplug::igraphics
