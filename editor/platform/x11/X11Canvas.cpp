/*
 * Double-buffers an X window with cairo. The client draws in points on an in-memory image whose
 * device scale is the screen scale, and Present copies the whole image pixel for pixel onto a
 * cairo-xlib surface of the window. Two image surfaces share one buffer, one scaled for drawing
 * and one unscaled as the copy source. CreateImage and DestroyImage therefore make and free them
 * as a pair, and Resize rebuilds both.
 */
#include "X11Canvas.h"

#include <cairo-xlib.h>

namespace iplug::igraphics {

namespace {
// Opaque: the window never shows through to what lies behind it.
constexpr cairo_format_t kFormat = CAIRO_FORMAT_RGB24;
} // namespace

X11Canvas::X11Canvas(Display* display, Window window, Visual* visual, int widthPx, int heightPx,
                     float scale)
    : mWidthPx(widthPx), mHeightPx(heightPx), mScale(scale),
      mWindow(cairo_xlib_surface_create(display, window, visual, widthPx, heightPx)) {
  CreateImage();
}

X11Canvas::~X11Canvas() {
  DestroyImage();
  cairo_surface_destroy(mWindow);
}

void X11Canvas::CreateImage() {
  mImage = cairo_image_surface_create(kFormat, mWidthPx, mHeightPx);
  // With device scale 2, drawing at point (10, 10) lands on pixel (20, 20).
  cairo_surface_set_device_scale(mImage, mScale, mScale);
  // Wraps the same buffer at scale 1, so painting it at (0, 0) copies pixels one to one instead of
  // shrinking them by the scale.
  mPixels =
      cairo_image_surface_create_for_data(cairo_image_surface_get_data(mImage), kFormat, mWidthPx,
                                          mHeightPx, cairo_image_surface_get_stride(mImage));
}

void X11Canvas::DestroyImage() {
  cairo_surface_destroy(mPixels); // borrows mImage's memory: goes first
  cairo_surface_destroy(mImage);
}

void X11Canvas::Resize(int widthPx, int heightPx, float scale) {
  DestroyImage();
  mWidthPx = widthPx;
  mHeightPx = heightPx;
  mScale = scale;
  CreateImage();
  cairo_xlib_surface_set_size(mWindow, widthPx, heightPx);
}

cairo_t* X11Canvas::BeginPaint(const X11Rect& area) {
  cairo_t* cr = cairo_create(mImage);
  cairo_rectangle(cr, area.x, area.y, area.w, area.h);
  cairo_clip(cr);
  return cr;
}

void X11Canvas::Present() {
  cairo_surface_flush(mImage);
  cairo_surface_mark_dirty(mPixels); // written through mImage, not through this surface
  cairo_t* cr = cairo_create(mWindow);
  // SOURCE replaces the window's pixels instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, mPixels, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mWindow);
}

X11Rect X11Canvas::Bounds() const {
  // Pixels divided by scale: 800 × 600 pixels at scale 2 are 400 × 300 points.
  return {0.f, 0.f, mWidthPx / mScale, mHeightPx / mScale};
}

} // namespace iplug::igraphics
