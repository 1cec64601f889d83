/*
 * Works out the draw scale an editor opens at from the size of a window. ScaleFitting does the
 * arithmetic on sizes in points. ScaleFittingWindow opens its own X display connection, reads the
 * window's current pixel size while an error trap is active, turns that size into points and
 * passes it to ScaleFitting.
 */
#include "LV2EditorSize.h"

#include <algorithm>

#include <X11/Xlib.h>

#include "X11ErrorTrap.h"
#include "X11Resources.h"

namespace velmlv2 {

float ScaleFitting(float widthPt, float heightPt, int w, int h, float minScale, float maxScale) {
  if (w <= 0 || h <= 0) return 0.f;
  const float fit = std::min(widthPt / static_cast<float>(w), heightPt / static_cast<float>(h));
  // Written as a negated test so that a NaN fit is rejected too. Example: a 400x300 pt window and
  // an 800x600 editor give a fit of 0.5, and with minScale 0.75 the result is 0.
  if (!(fit >= minScale)) return 0.f;
  return std::min(fit, maxScale);
}

float ScaleFittingWindow(unsigned long window, float screenScale, int w, int h, float minScale,
                         float maxScale) {
  if (window == 0) return 0.f;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0.f;
  float scale = 0.f;
  {
    // A window of another client may vanish at any moment: its errors are caught and give 0.
    iplug::igraphics::X11ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
      const float pixelsPerPoint =
          screenScale > 0.f
              ? screenScale
              : iplug::igraphics::ReadX11Resources(display, attributes.root).screenScale;
      scale = ScaleFitting(attributes.width / pixelsPerPoint, attributes.height / pixelsPerPoint, w,
                           h, minScale, maxScale);
    }
    // XSync makes the server's errors for the requests above arrive while the trap is still in
    // scope.
    XSync(display, False);
  }
  XCloseDisplay(display);
  return scale;
}

} // namespace velmlv2
