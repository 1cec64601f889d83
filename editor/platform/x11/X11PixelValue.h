#pragma once
// A colour as the pixel value of a window's visual, for the window's background: the server
// fills newly exposed areas with it before the client has drawn anything.

#include <cstdint>

#include <X11/Xlib.h>

namespace iplug::igraphics {

/**
 * `rgb` (0xRRGGBB) as a pixel of `visual` at `depth`: exact for true-colour visuals (alpha
 * opaque where the depth has room for it), else the nearest colour allocated in `colormap`,
 * else black.
 */
unsigned long X11PixelValue(Display* display, Visual* visual, int depth, Colormap colormap,
                            uint32_t rgb);

} // namespace iplug::igraphics
