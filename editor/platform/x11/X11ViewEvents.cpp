// Turning X events into the client's pointer events and window notifications.

#include <algorithm>
#include <cmath>
#include <poll.h>

#include <X11/Xatom.h>

#include "X11Resources.h"
#include "X11ViewImpl.h"

namespace iplug::igraphics {

namespace {

constexpr unsigned kLeftButton = Button1;
constexpr unsigned kRightButton = Button3;
constexpr unsigned kWheelUpButton = Button4;
constexpr unsigned kWheelDownButton = Button5;
constexpr unsigned kDragButtons = Button1Mask | Button3Mask;
constexpr float kWheelNotch = 1.f;

/** Keys from an event's state; the buttons are filled in per event kind. */
X11Modifiers KeysOf(unsigned state) {
  X11Modifiers mods;
  mods.shift = state & ShiftMask;
  mods.control = state & ControlMask;
  mods.option = state & Mod1Mask;
  mods.command = state & Mod4Mask;
  return mods;
}

/** Keys and the buttons held, for motion and wheel events. */
X11Modifiers HeldOf(unsigned state) {
  X11Modifiers mods = KeysOf(state);
  mods.left = state & Button1Mask;
  mods.right = state & Button3Mask;
  return mods;
}

} // namespace

bool X11View::Impl::HandleQueuedEvents() {
  bool any = false;
  while (open) {
    // Xlib reads from the connection only when the server sent something: an idle pump costs
    // one zero-timeout poll instead of the several reads of XPending.
    if (XEventsQueued(display, QueuedAlready) == 0) {
      Flush();
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      if (poll(&connection, 1, 0) <= 0 || XEventsQueued(display, QueuedAfterReading) == 0) break;
    }
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(event);
    any = true;
  }
  return any;
}

void X11View::Impl::HandleEvent(XEvent& event) {
  switch (event.type) {
  case Expose:
    if (event.xexpose.window == window && event.xexpose.count == 0) {
      // The image holds the last frame: put all of it back (drawing it first if it is new).
      if (needsFullPaint)
        PaintAndPresent(canvas->Bounds());
      else
        canvas->Present();
    }
    break;
  case ButtonPress:
  case ButtonRelease:
    if (event.xbutton.window == window) HandleButton(event.xbutton, event.type == ButtonPress);
    break;
  case MotionNotify:
    if (event.xmotion.window == window) HandleMotion(event.xmotion);
    break;
  case EnterNotify:
  case LeaveNotify:
    if (event.xcrossing.window == window) HandleCrossing(event.xcrossing);
    break;
  case PropertyNotify:
    if (event.xproperty.window == root && event.xproperty.atom == XA_RESOURCE_MANAGER)
      UpdateResources();
    break;
  case ClientMessage:
    if (event.xclient.window == window && event.xclient.message_type == wmProtocols &&
        event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow)
      StopBecauseClosed(false);
    break;
  case ConfigureNotify:
    if (event.xconfigure.window == window) HandleConfigure(event.xconfigure);
    break;
  case DestroyNotify:
    if (event.xdestroywindow.window == window) StopBecauseClosed(true);
    break;
  default:
    break;
  }
}

void X11View::Impl::HandleButton(const XButtonEvent& button, bool press) {
  if (!pin.IsPinned()) {
    lastX = button.x;
    lastY = button.y;
    lastRootX = button.x_root;
    lastRootY = button.y_root;
  }
  const float x = ToPoints(button.x);
  const float y = ToPoints(button.y);
  if (button.button == kWheelUpButton || button.button == kWheelDownButton) {
    if (press) // a notch is a press and a release: count it once
      client.OnWheel(x, y, button.button == kWheelUpButton ? kWheelNotch : -kWheelNotch,
                     HeldOf(button.state));
    return;
  }
  if (button.button != kLeftButton && button.button != kRightButton) return;
  const X11Button which = button.button == kLeftButton ? X11Button::Left : X11Button::Right;
  X11Modifiers mods = KeysOf(button.state);
  mods.left = which == X11Button::Left;
  mods.right = which == X11Button::Right;
  if (press)
    client.OnPress(which, x, y, mods, clicks.OnPress(button.button, x, y, button.time));
  else
    client.OnRelease(which, x, y, mods);
}

void X11View::Impl::HandleMotion(const XMotionEvent& first) {
  // Consecutive queued motions become one event; a pinned pointer's movement is summed event by
  // event, since each is measured from where the pointer was when the server made it.
  XMotionEvent motion = first;
  X11PixelDelta pinned;
  auto account = [&](const XMotionEvent& m) {
    if (!pin.IsPinned()) return;
    const X11PixelDelta delta = pin.OnMotion(m.x_root, m.y_root, m.serial);
    pinned.dx += delta.dx;
    pinned.dy += delta.dy;
  };
  account(motion);
  while (XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent next;
    XPeekEvent(display, &next);
    if (next.type != MotionNotify || next.xmotion.window != window) break;
    XNextEvent(display, &next);
    motion = next.xmotion;
    account(motion);
  }

  float x, y, dx, dy;
  if (pin.IsPinned()) {
    if (pin.NeedsWarp()) {
      const unsigned long serial = NextRequest(display);
      XWarpPointer(display, None, root, 0, 0, 0, 0, pin.X(), pin.Y());
      pin.OnWarpSent(serial);
    }
    if (pinned.dx == 0 && pinned.dy == 0) return; // the warp's own motion, or no movement
    x = ToPoints(pinX);
    y = ToPoints(pinY);
    dx = ToPoints(pinned.dx);
    dy = ToPoints(pinned.dy);
  } else {
    x = ToPoints(motion.x);
    y = ToPoints(motion.y);
    dx = ToPoints(motion.x - lastX);
    dy = ToPoints(motion.y - lastY);
    lastX = motion.x;
    lastY = motion.y;
    lastRootX = motion.x_root;
    lastRootY = motion.y_root;
  }
  if (motion.state & kDragButtons)
    client.OnDrag(x, y, dx, dy, HeldOf(motion.state));
  else
    client.OnPointerMoved(x, y, HeldOf(motion.state));
}

void X11View::Impl::HandleCrossing(const XCrossingEvent& crossing) {
  // Grabs by others and moves into our own subwindows are not the pointer leaving the view.
  if (crossing.mode != NotifyNormal || crossing.detail == NotifyInferior || pin.IsPinned()) return;
  if (crossing.type == LeaveNotify) {
    client.OnPointerLeft();
    return;
  }
  lastX = crossing.x;
  lastY = crossing.y;
  lastRootX = crossing.x_root;
  lastRootY = crossing.y_root;
  if (!(crossing.state & kDragButtons))
    client.OnPointerMoved(ToPoints(crossing.x), ToPoints(crossing.y), HeldOf(crossing.state));
}

void X11View::Impl::HandleConfigure(const XConfigureEvent& configure) {
  const int widthPx = std::clamp(configure.width, 1, kMaxWindowPixels);
  const int heightPx = std::clamp(configure.height, 1, kMaxWindowPixels);
  if (widthPx == canvas->WidthPx() && heightPx == canvas->HeightPx()) return;
  canvas->Resize(widthPx, heightPx, scale);
  PaintAndPresent(canvas->Bounds()); // the new surface in full, at once
}

void X11View::Impl::UpdateResources() {
  const X11ResourceSettings settings = ReadX11Resources(display, root);
  clicks.SetMultiClickMs(settings.multiClickMs);
  if (fixedScale || settings.screenScale == scale) return;
  scale = settings.screenScale;
  ApplyPixelSize();
  client.OnScreenScaleChanged(scale);
}

void X11View::Impl::StopBecauseClosed(bool windowDestroyed) {
  if (windowDestroyed) windowAlive = false;
  if (!open) return;
  open = false;
  client.OnWindowClosed();
}

} // namespace iplug::igraphics
