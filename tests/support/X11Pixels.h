#pragma once
// Reading back what a window shows, as 0xRRGGBB colours whatever the window's visual.

#include <cstdint>
#include <vector>

#include <X11/Xlib.h>

namespace velmtest {

/**
 * The pixels of `window` in the rectangle (x, y, w, h), row by row; w or h below 0: up to the
 * window's edge. Empty when the server refuses (no such window, outside it).
 */
std::vector<uint32_t> ReadWindowPixels(Display* display, unsigned long window, int x = 0, int y = 0,
                                       int w = -1, int h = -1);

} // namespace velmtest
