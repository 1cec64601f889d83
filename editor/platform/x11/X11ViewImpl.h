#pragma once
// The state behind an X11View: its connection, window, surfaces, timers and pointer bookkeeping.
// Opening and the loop live in X11View.cpp, event handling in X11ViewEvents.cpp.

#include <memory>

#include <X11/Xlib.h>

#include "X11Canvas.h"
#include "X11ClickCounter.h"
#include "X11Cursors.h"
#include "X11ErrorTrap.h"
#include "X11PointerPin.h"
#include "X11Timer.h"
#include "X11View.h"

namespace iplug::igraphics {

struct X11View::Impl {
  static constexpr int kMaxWindowPixels = 16384; // per side; bounds the surface for absurd sizes

  Impl(X11ViewClient& client, Display* display, double nowMs);
  ~Impl();

  // Events (X11ViewEvents.cpp).
  bool HandleQueuedEvents();
  /** Sends the requests made since the last flush; nothing at all when there are none (Xlib's
   *  own flush also reads from the connection, a system call per idle pump). */
  void Flush();
  void HandleEvent(XEvent& event);
  void HandleButton(const XButtonEvent& button, bool press);
  void HandleMotion(const XMotionEvent& first);
  void HandleCrossing(const XCrossingEvent& crossing);
  /** The window's size as the server has it now (also set by a host): the surface follows. */
  void HandleConfigure(const XConfigureEvent& configure);
  void UpdateResources();
  /** Closes the view when the connection was lost; true then. */
  bool CheckConnection();
  void StopBecauseClosed(bool windowDestroyed);

  // Drawing and size (X11View.cpp).
  bool RunDueTimers();
  void Repaint();
  void PaintAndPresent(const X11Rect& area);
  void ApplyPixelSize();
  int ToPixels(int points) const;
  float ToPoints(int pixels) const { return static_cast<float>(pixels) / scale; }

  X11ViewClient& client;
  Display* display;
  X11ErrorTrap trap;
  Window root = None;
  Window window = None;
  bool windowAlive = false; // false once destroyed from outside: no request may name it
  bool topLevel = true;
  bool open = false; // the loop runs while true
  bool quit = false;
  Atom wmProtocols = None;
  Atom wmDeleteWindow = None;
  std::unique_ptr<X11Cursors> cursors;
  std::unique_ptr<X11Canvas> canvas;

  int widthPt = 0, heightPt = 0;
  float scale = 1.f;          // window pixels per point
  bool fixedScale = false;    // set by the host: Xft.dpi changes do not apply
  bool needsFullPaint = true; // the image holds nothing valid yet
  uint32_t backgroundRgb = 0; // 0xRRGGBB beyond the client's size
  X11Timer tickTimer;
  X11Timer idleTimer;
  // The timers' grid starts at the first pump, so a host that pumps at the redraw rate from
  // then on wakes the view just after each deadline, never astride one.
  bool timersStarted = false;
  unsigned long flushedRequest = 0; // XNextRequest() after the last Flush()

  X11ClickCounter clicks;
  X11PointerPin pin;
  X11PointerShape shape = X11PointerShape::Arrow;
  bool hidden = false;
  int lastX = 0, lastY = 0;         // pointer in window pixels, as of the last event
  int lastRootX = 0, lastRootY = 0; // the same on the screen
  int pinX = 0, pinY = 0;           // the pin in window pixels
};

} // namespace iplug::igraphics
