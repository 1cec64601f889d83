#pragma once
// The user's X resources that the view follows: the screen scale (Xft.dpi / 96) and the
// multi-click time. Read from the root window's current RESOURCE_MANAGER property, so a change
// made after the display was opened is seen.

#include <X11/Xlib.h>

namespace iplug::igraphics {

constexpr float kX11DefaultDpi = 96.f;       // Xft.dpi of scale 1
constexpr float kX11MinScreenScale = 1.f;    // a lower Xft.dpi draws at 1:1 rather than blurred
constexpr float kX11MaxScreenScale = 4.f;    // bounds the drawing surface for absurd values
constexpr int kX11DefaultMultiClickMs = 400; // when *multiClickTime is unset

struct X11ResourceSettings {
  float screenScale = 1.f;
  int multiClickMs = kX11DefaultMultiClickMs;
};

/**
 * Settings from resources in the RESOURCE_MANAGER format ("Xft.dpi: 192\n*multiClickTime: 300").
 * Null, missing, malformed or non-positive values give the defaults; the scale is clamped.
 */
X11ResourceSettings ParseX11Resources(const char* resources);

/** Settings from the current RESOURCE_MANAGER property of `root` (one round trip). */
X11ResourceSettings ReadX11Resources(Display* display, Window root);

} // namespace iplug::igraphics
