#pragma once
// The drawing surface of a window: an image surface that the client draws on in points (device
// scale = screen scale), copied pixel for pixel onto a cairo-xlib surface of the window, which
// converts to whatever visual the window has. The copy is always of the whole image: cairo-xlib
// (1.16) leaks memory on every copy of part of an image, and a whole copy of the largest editor
// window costs about a millisecond.

#include <X11/Xlib.h>
#include <cairo.h>

#include "X11ViewClient.h"

namespace iplug::igraphics {

class X11Canvas {
public:
  X11Canvas(Display* display, Window window, Visual* visual, int widthPx, int heightPx,
            float scale);
  ~X11Canvas();
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  /** New pixel size and scale; the image starts over, black, and must be drawn in full. */
  void Resize(int widthPx, int heightPx, float scale);

  /** A drawing context on the image in window points, clipped to `area`. Destroy after use. */
  cairo_t* BeginPaint(const X11Rect& area);
  /** Copies the image onto the window. */
  void Present();
  /** The whole image in points. */
  X11Rect Bounds() const;
  int WidthPx() const { return mWidthPx; }
  int HeightPx() const { return mHeightPx; }

private:
  void CreateImage();
  void DestroyImage();

  int mWidthPx;
  int mHeightPx;
  float mScale;
  cairo_surface_t* mImage = nullptr;  // what the client draws on, device scale mScale
  cairo_surface_t* mPixels = nullptr; // the same memory at device scale 1, the copy's source
  cairo_surface_t* mWindow = nullptr; // the window, device scale 1
};

} // namespace iplug::igraphics
