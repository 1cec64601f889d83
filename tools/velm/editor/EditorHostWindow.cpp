#include "EditorHostWindow.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace velmtool {

namespace {

constexpr double kDefaultDpi = 96.0;         // Xft.dpi of one pixel per point
constexpr double kMinScreenScale = 1.0;      // lower Xft.dpi values draw 1:1
constexpr double kMaxScreenScale = 4.0;      // bounds the window for absurd values
constexpr long kMaxResourceLongs = 1L << 20; // property read limit, 32-bit units
constexpr int kMaxWindowPixels = 16384;      // per side

// The host's own connection: its errors (a request on a window destroyed meanwhile) are not
// worth ending the program for. Errors on the module's connection go to the module's handler.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Xlib's default reaction to a broken connection prints several lines and exits. This program
// says it in one line of its own instead, and goes on to save what it holds.
int QuietIOError(Display*) {
  return 0;
}

extern "C" void MarkLost(Display*, void* lost) {
  *static_cast<bool*>(lost) = true;
}

/** Window pixels per point: Xft.dpi / 96 from the root window's current resources, else 1. */
double ReadScreenScale(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  double scale = kMinScreenScale;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0,
                         kMaxResourceLongs, False, XA_STRING, &type, &format, &count, &remaining,
                         &data) == Success &&
      data && type == XA_STRING && format == 8) {
    XrmInitialize();
    const std::string text(reinterpret_cast<const char*>(data), count);
    if (XrmDatabase db = XrmGetStringDatabase(text.c_str())) {
      char* valueType = nullptr;
      XrmValue value{};
      if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &valueType, &value) && value.addr) {
        const double dpi = std::strtod(value.addr, nullptr);
        if (std::isfinite(dpi) && dpi > 0.0)
          scale = std::clamp(dpi / kDefaultDpi, kMinScreenScale, kMaxScreenScale);
      }
      XrmDestroyDatabase(db);
    }
  }
  if (data) XFree(data);
  return scale;
}

} // namespace

std::unique_ptr<EditorHostWindow> EditorHostWindow::Open(const std::string& title, int widthPt,
                                                         int heightPt, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "cannot open X display '" + std::string(XDisplayName(nullptr)) + "'";
    return nullptr;
  }
  XSetErrorHandler(&IgnoreXError);
  XSetIOErrorHandler(&QuietIOError);
  std::unique_ptr<EditorHostWindow> host(new EditorHostWindow(display));
  XSetIOErrorExitHandler(display, &MarkLost, &host->mLost);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  // Its own closing and destruction, and the size of the view's child window.
  attributes.event_mask = StructureNotifyMask | SubstructureNotifyMask;
  host->mWindow =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  host->mAlive = host->mOpen = true;

  XStoreName(display, host->mWindow, title.c_str());
  XChangeProperty(display, host->mWindow, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XClassHint classHint{const_cast<char*>(title.c_str()), const_cast<char*>(title.c_str())};
  XSetClassHint(display, host->mWindow, &classHint);
  host->mProtocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
  host->mDeleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom deleteAtom = host->mDeleteAtom;
  XSetWMProtocols(display, host->mWindow, &deleteAtom, 1);
  host->ResizePoints(widthPt, heightPt);
  XSync(display, False);
  return host;
}

EditorHostWindow::~EditorHostWindow() {
  if (mAlive && !mLost) XDestroyWindow(mDisplay, mWindow);
  XCloseDisplay(mDisplay);
}

uint64_t EditorHostWindow::Id() const {
  return mWindow;
}

void EditorHostWindow::ResizePoints(int widthPt, int heightPt) {
  const double scale = ReadScreenScale(mDisplay);
  ResizePixels(static_cast<int>(std::lround(widthPt * scale)),
               static_cast<int>(std::lround(heightPt * scale)));
}

void EditorHostWindow::ResizePixels(int widthPx, int heightPx) {
  widthPx = std::clamp(widthPx, 1, kMaxWindowPixels);
  heightPx = std::clamp(heightPx, 1, kMaxWindowPixels);
  if (!mAlive || (widthPx == mWidthPx && heightPx == mHeightPx)) return;
  mWidthPx = widthPx;
  mHeightPx = heightPx;
  // The user resizes with the editor's grip, not the window manager's frame.
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = widthPx;
  hints.min_height = hints.max_height = heightPx;
  XSetWMNormalHints(mDisplay, mWindow, &hints);
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(widthPx), static_cast<unsigned>(heightPx));
  XFlush(mDisplay);
}

void EditorHostWindow::Show() {
  if (!mAlive) return;
  XMapRaised(mDisplay, mWindow);
  XFlush(mDisplay);
}

bool EditorHostWindow::Pump(int timeoutMs, int watchedFd) {
  // Reads from the connection only when the server sent something: an idle wait costs one poll.
  bool readable = timeoutMs <= 0;
  mWatchedReadable = mWatchedBroken = false;
  // Every request is flushed where it is made (XFlush would also read from the connection).
  if (mOpen && !mLost && XEventsQueued(mDisplay, QueuedAlready) == 0 && timeoutMs > 0) {
    pollfd fds[2] = {{ConnectionNumber(mDisplay), POLLIN, 0}, {watchedFd, POLLIN, 0}};
    if (poll(fds, watchedFd >= 0 ? 2 : 1, timeoutMs) > 0) { // EINTR or timeout: nothing to read
      readable = fds[0].revents != 0;
      mWatchedReadable = watchedFd >= 0 && fds[1].revents != 0;
      mWatchedBroken = watchedFd >= 0 && (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }
  }
  while (mOpen && !mLost &&
         XEventsQueued(mDisplay, readable ? QueuedAfterFlush : QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    HandleEvent(event);
  }
  if (mLost) mAlive = mOpen = false;
  return mOpen;
}

void EditorHostWindow::HandleEvent(const XEvent& event) {
  switch (event.type) {
  case ClientMessage:
    if (event.xclient.window == mWindow && event.xclient.message_type == mProtocolsAtom &&
        event.xclient.format == 32 &&
        static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
      mOpen = false;
    break;
  case DestroyNotify:
    if (event.xdestroywindow.window == mWindow) mAlive = mOpen = false;
    break;
  case ConfigureNotify:
    // The view's child window changed size (a new screen scale, or a resize of its own).
    if (event.xconfigure.window != mWindow && event.xconfigure.event == mWindow)
      ResizePixels(event.xconfigure.width, event.xconfigure.height);
    break;
  default:
    break;
  }
}

} // namespace velmtool
