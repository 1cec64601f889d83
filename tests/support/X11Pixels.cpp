/*
 * Reads a window's pixels back from the X server with XGetImage and rebuilds each one as 0xRRGGBB
 * from the red, green and blue masks of the window's visual, so the result does not depend on how
 * that visual lays out its pixels.
 */
#include "X11Pixels.h"

#include <X11/Xutil.h>

namespace velmtest {

namespace {

uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // An empty mask gives 0; the shift loop below would otherwise never end.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1))
    ++shift;
  // Example: mask 0x00ff00 gives shift 8, so pixel 0x12ab34 yields 0xab; only the low 8 bits of a
  // channel are kept.
  return static_cast<uint32_t>((pixel & mask) >> shift) & 0xff;
}

} // namespace

std::vector<uint32_t> ReadWindowPixels(Display* display, unsigned long window, int x, int y, int w,
                                       int h) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  // A negative size runs to the window's edge, e.g. width 200 and x 50 give w 150.
  if (w < 0) w = attributes.width - x;
  if (h < 0) h = attributes.height - y;
  XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return {};
  const Visual* visual = attributes.visual;
  std::vector<uint32_t> colours;
  colours.reserve(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      colours.push_back(Channel(pixel, visual->red_mask) << 16 |
                        Channel(pixel, visual->green_mask) << 8 |
                        Channel(pixel, visual->blue_mask));
    }
  XDestroyImage(image);
  return colours;
}

} // namespace velmtest
