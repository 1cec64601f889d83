/*
 * Opens the editor's X window and runs its loop. Open builds an Impl that owns the new connection,
 * reads the screen scale and multi-click time, creates and maps the window with its cursors and
 * Cairo canvas, then does a round trip so any X error fails the open. Pump handles the queued
 * events, then the due timers: idle first, then the tick followed by Repaint, which asks the
 * client what is dirty and paints it. When nothing happened, Pump flushes and waits on the
 * connection's descriptor until the sooner of its timeout and the next deadline. The public
 * pointer and size methods change Impl's state and check windowAlive before sending requests.
 */
#include "X11View.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include "X11PixelValue.h"
#include "X11Resources.h"
#include "X11ViewImpl.h"

// The leak checker's interface: defined only in sanitizer builds, null otherwise.
extern "C" void __lsan_ignore_object(const void* p) __attribute__((weak));

namespace iplug::igraphics {

namespace {

// Gives up an object on purpose, telling the leak checker (where there is one) that it and what
// it holds are left behind knowingly.
template <class T>
void LeaveBehind(std::unique_ptr<T>& object) {
  // The weak symbol's address is null without the leak checker, so it is tested before the call;
  // release() rather than reset() keeps the object's destructor from ever running.
  if (__lsan_ignore_object && object) __lsan_ignore_object(object.get());
  (void)object.release();
}

constexpr int kRunWaitMs = 1000; // Run()'s wait per step; the timers cut it shorter
constexpr long kWindowEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                               PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                               StructureNotifyMask;

// A steady clock, so a change of the wall clock cannot move the timers' grid.
double MonotonicMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Formats a window id for error messages, e.g. 4194311 gives "0x400007".
std::string HexId(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// WM_NAME for older window managers, _NET_WM_NAME as UTF-8 for newer ones; the class hint uses the
// title as both name and class.
void SetTopLevelProperties(Display* display, Window window, const std::string& title) {
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XClassHint classHint{const_cast<char*>(title.c_str()), const_cast<char*>(title.c_str())};
  XSetClassHint(display, window, &classHint);
}

/** A top-level window keeps the size the editor gives it: the user resizes with the editor. */
void SetFixedSize(Display* display, Window window, int widthPx, int heightPx) {
  // Equal minimum and maximum sizes ask the window manager to offer no resizing.
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = widthPx;
  hints.min_height = hints.max_height = heightPx;
  XSetWMNormalHints(display, window, &hints);
}

} // namespace

X11View::Impl::Impl(X11ViewClient& client, Display* display, double nowMs)
    : client(client), display(display), trap(display),
      tickTimer(kTickPeriodMs, nowMs, kTickPeriodMs / 2.0),
      idleTimer(kIdlePeriodMs, nowMs, kIdlePeriodMs / 2.0), clicks(kX11DefaultMultiClickMs) {}

X11View::Impl::~Impl() {
  // A server that went away since this connection last spoke to it is noticed here, by a round
  // trip of our own: inside Cairo's flush to it, Xlib's lost-connection path would leave Cairo
  // waiting on the display's lock for good.
  if (!trap.ConnectionLost()) XSync(display, False);
  if (trap.ConnectionLost()) {
    // Cairo would wait forever to flush its surface to a dead connection: the surface is left
    // behind, a small leak on a rare event that ends the editor anyway.
    LeaveBehind(canvas);
    LeaveBehind(cursors);
  }
  // The canvas and cursors are released before XCloseDisplay because they were made on this
  // connection; after a lost connection they are already left behind and these resets do nothing.
  canvas.reset();
  cursors.reset();
  // windowAlive is false after a DestroyNotify or a lost connection, so a window that is gone is
  // not named.
  if (windowAlive) XDestroyWindow(display, window);
  XCloseDisplay(display); // frees whatever else the connection holds; `trap` still catches
}

std::unique_ptr<X11View> X11View::Open(X11ViewClient& client, const X11ViewOptions& options,
                                       std::string& error) {
  // A null name makes Xlib use $DISPLAY, and XDisplayName(null) reports that same value in the
  // error.
  const char* name = options.displayName.empty() ? nullptr : options.displayName.c_str();
  Display* display = XOpenDisplay(name);
  if (!display) {
    error = "cannot open X display '" + std::string(XDisplayName(name)) + "'";
    return nullptr;
  }
  // From here on, every early return destroys `impl`, whose destructor closes the connection.
  auto impl = std::make_unique<Impl>(client, display, MonotonicMs()); // owns the connection

  impl->topLevel = options.parentWindow == 0;
  const Window parent = impl->topLevel ? DefaultRootWindow(display) : options.parentWindow;
  XWindowAttributes parentAttributes{};
  // A missing parent fails here; the X error this raises goes to `trap` rather than ending the
  // process.
  if (!XGetWindowAttributes(display, parent, &parentAttributes)) {
    error = "parent window " + HexId(parent) + " does not exist";
    return nullptr;
  }
  // The parent's screen root: resources are read, cursors made and the pointer warped there.
  impl->root = parentAttributes.root;
  // A child shares its parent's visual and depth, whatever they are.
  Visual* visual = parentAttributes.visual;

  const X11ResourceSettings settings = ReadX11Resources(display, impl->root);
  // A scale from the host wins and is kept; UpdateResources then ignores Xft.dpi changes.
  impl->fixedScale = options.screenScale > 0.f;
  impl->scale = impl->fixedScale ? options.screenScale : settings.screenScale;
  impl->clicks.SetMultiClickMs(settings.multiClickMs);
  impl->widthPt = std::max(1, options.widthPt);
  impl->heightPt = std::max(1, options.heightPt);
  // E.g. 300 × 200 points at scale 2 give a 600 × 400 pixel window.
  const int widthPx = impl->ToPixels(impl->widthPt);
  const int heightPx = impl->ToPixels(impl->heightPt);

  XSetWindowAttributes attributes{};
  // Areas the canvas has not covered yet (before the first paint, a host's enlargement) show the
  // background, never what the screen held before.
  impl->backgroundRgb = options.backgroundRgb;
  attributes.background_pixel = X11PixelValue(display, visual, parentAttributes.depth,
                                              parentAttributes.colormap, options.backgroundRgb);
  attributes.border_pixel = 0;
  // On a resize the server keeps the old contents at the top left instead of clearing them.
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kWindowEvents;
  impl->window = XCreateWindow(
      display, parent, 0, 0, widthPx, heightPx, 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixel | CWBorderPixel | CWBitGravity | CWEventMask, &attributes);
  impl->windowAlive = true;
  if (impl->topLevel) {
    SetTopLevelProperties(display, impl->window, options.title);
    SetFixedSize(display, impl->window, widthPx, heightPx);
    impl->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    impl->wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, impl->window, &impl->wmDeleteWindow, 1);
  }
  // Every property change on the root is delivered; HandleEvent keeps only RESOURCE_MANAGER.
  XSelectInput(display, impl->root, PropertyChangeMask); // RESOURCE_MANAGER changes

  impl->cursors = std::make_unique<X11Cursors>(display, impl->root);
  XDefineCursor(display, impl->window, impl->cursors->Get(impl->shape));
  // The canvas is made after the window it draws into exists.
  impl->canvas =
      std::make_unique<X11Canvas>(display, impl->window, visual, widthPx, heightPx, impl->scale);

  Window rootReturn = None, childReturn = None;
  unsigned mask = 0;
  // Seeds the last pointer position, so the first motion's delta and a pin taken before any
  // pointer event start from where the pointer really is.
  XQueryPointer(display, impl->window, &rootReturn, &childReturn, &impl->lastRootX,
                &impl->lastRootY, &impl->lastX, &impl->lastY, &mask);
  XMapWindow(display, impl->window);
  // The round trip makes the server process every request above, so errors from creating or
  // mapping the window are counted before the check below.
  XSync(display, False);
  if (impl->trap.Count() > 0) {
    error = "X error " + std::to_string(impl->trap.LastErrorCode()) + " while opening the window";
    return nullptr;
  }
  // Set last, so the loop runs only for a view that opened completely.
  impl->open = true;
  return std::unique_ptr<X11View>(new X11View(std::move(impl)));
}

X11View::X11View(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

X11View::~X11View() = default;

int X11View::Impl::ToPixels(int points) const {
  // E.g. 301 points at scale 1.5 are 451.5, rounded to 452; the clamp keeps every side within 1 to
  // kMaxWindowPixels.
  return std::clamp(static_cast<int>(std::lround(points * scale)), 1, kMaxWindowPixels);
}

bool X11View::Pump(int timeoutMs) {
  Impl& v = *mImpl;
  if (!v.open) return false;
  if (v.CheckConnection()) return false;
  bool busy = v.HandleQueuedEvents();
  // `open` is tested first because an event may have closed the view; OR-ing keeps busy true when
  // only events were handled.
  busy = (v.open && v.RunDueTimers()) || busy;
  if (!busy && v.open && timeoutMs > 0) {
    const double untilTimerMs =
        std::min(v.tickTimer.MsUntilDue(NowMs()), v.idleTimer.MsUntilDue(NowMs()));
    // Rounded up so the wait ends at or after the deadline, e.g. 3.2 ms becomes 4.
    const int waitMs = std::min(timeoutMs, static_cast<int>(std::ceil(untilTimerMs)));
    // Requests made this step reach the server before the thread sleeps.
    v.Flush();
    pollfd connection{ConnectionNumber(v.display), POLLIN, 0};
    poll(&connection, 1, waitMs); // EINTR or timeout: just go on
    v.HandleQueuedEvents();
    if (v.open) v.RunDueTimers();
  }
  if (v.windowAlive) v.Flush();
  // A loss noticed during this step closes the view now, so the answer below already reflects it.
  v.CheckConnection();
  return v.open;
}

void X11View::Impl::Flush() {
  if (XNextRequest(display) == flushedRequest) return;
  XFlush(display);
  flushedRequest = XNextRequest(display);
}

bool X11View::IsConnectionLost() const {
  return mImpl->trap.ConnectionLost();
}

bool X11View::Impl::CheckConnection() {
  if (!trap.ConnectionLost()) return false;
  StopBecauseClosed(true); // the window went with the connection
  return true;
}

void X11View::Run() {
  // Cleared so an earlier Quit() does not end a new Run() at once.
  mImpl->quit = false;
  while (!mImpl->quit && Pump(kRunWaitMs)) {
  }
}

void X11View::Quit() {
  mImpl->quit = true;
}

void X11View::Sync() {
  // No round trip is attempted once the connection is lost.
  if (!mImpl->trap.ConnectionLost()) XSync(mImpl->display, False);
}

bool X11View::IsOpen() const {
  return mImpl->open;
}

unsigned long X11View::GetWindowId() const {
  return mImpl->window;
}

int X11View::GetConnectionFd() const {
  if (!mImpl->display || IsConnectionLost()) return -1;
  return ConnectionNumber(mImpl->display);
}

int X11View::GetXErrorCount() const {
  return mImpl->trap.Count();
}

bool X11View::Impl::RunDueTimers() {
  const double nowMs = MonotonicMs();
  // Restart makes both timers due at once, so the first pump fires idle and tick and the grid
  // starts from it.
  if (!timersStarted) {
    tickTimer.Restart(nowMs);
    idleTimer.Restart(nowMs);
    timersStarted = true;
  }
  bool fired = false;
  if (idleTimer.Fire(nowMs)) {
    client.OnIdle(nowMs);
    fired = true;
  }
  if (open && tickTimer.Fire(nowMs)) {
    client.OnTick(nowMs);
    // OnTick may close the view, so the repaint is checked again.
    if (open) Repaint();
    fired = true;
  }
  return fired;
}

void X11View::Impl::Repaint() {
  X11Rect area;
  // IsDirty is asked on every tick, even when a pending full paint overrides its area.
  const bool dirty = client.IsDirty(area);
  if (needsFullPaint)
    PaintAndPresent(canvas->Bounds());
  else if (dirty)
    PaintAndPresent(area);
}

void X11View::Impl::PaintAndPresent(const X11Rect& area) {
  if (!windowAlive) return;
  needsFullPaint = false;
  cairo_t* cr = canvas->BeginPaint(area);
  const auto clientW = static_cast<float>(widthPt), clientH = static_cast<float>(heightPt);
  // E.g. a 300 × 200 client in a window the host enlarged: an area of 0, 0, 400, 200 gets the
  // background everywhere, then OnPaint with 0, 0, 300, 200.
  if (area.x + area.w > clientW || area.y + area.h > clientH) {
    // A window larger than the client: the background under it all, the client on top.
    cairo_set_source_rgb(cr, ((backgroundRgb >> 16) & 0xff) / 255.0,
                         ((backgroundRgb >> 8) & 0xff) / 255.0, (backgroundRgb & 0xff) / 255.0);
    cairo_paint(cr);
  }
  cairo_rectangle(cr, 0.0, 0.0, clientW, clientH);
  cairo_clip(cr);
  const float right = std::min(area.x + area.w, clientW);
  const float bottom = std::min(area.y + area.h, clientH);
  // An area wholly beyond the client, e.g. starting at x 350, gets only the background.
  if (right > area.x && bottom > area.y)
    client.OnPaint(cr, X11Rect{area.x, area.y, right - area.x, bottom - area.y});
  // The context is finished before the canvas presents its image.
  cairo_destroy(cr);
  canvas->Present();
}

void X11View::Impl::ApplyPixelSize() {
  if (!windowAlive) return;
  const int widthPx = ToPixels(widthPt);
  const int heightPx = ToPixels(heightPt);
  // The size hints are updated first, so a window manager lets the top-level window take the new
  // size.
  if (topLevel) SetFixedSize(display, window, widthPx, heightPx);
  XResizeWindow(display, window, widthPx, heightPx);
  canvas->Resize(widthPx, heightPx, scale);
  // The next tick, or an Expose, draws the whole new surface.
  needsFullPaint = true;
  XFlush(display);
}

void X11View::HidePointerAndPin() {
  Impl& v = *mImpl;
  if (v.hidden || !v.windowAlive) return;
  v.hidden = true;
  // The pin is the last screen position; the window position is kept for the x, y reported while
  // pinned.
  v.pin.Pin(v.lastRootX, v.lastRootY);
  v.pinX = v.lastX;
  v.pinY = v.lastY;
  XDefineCursor(v.display, v.window, v.cursors->Hidden());
  XFlush(v.display);
}

void X11View::ShowPointer() {
  Impl& v = *mImpl;
  if (!v.hidden || !v.windowAlive) return;
  v.hidden = false;
  v.pin.Unpin();
  // The pointer reappears at the pin, and the last positions are reset to it so the next motion's
  // delta starts there.
  XWarpPointer(v.display, None, v.root, 0, 0, 0, 0, v.pin.X(), v.pin.Y());
  v.lastRootX = v.pin.X();
  v.lastRootY = v.pin.Y();
  v.lastX = v.pinX;
  v.lastY = v.pinY;
  XDefineCursor(v.display, v.window, v.cursors->Get(v.shape));
  XFlush(v.display);
}

void X11View::SetPointerShape(X11PointerShape shape) {
  Impl& v = *mImpl;
  // Stored even while hidden, so ShowPointer brings back this shape.
  v.shape = shape;
  if (v.hidden || !v.windowAlive) return;
  XDefineCursor(v.display, v.window, v.cursors->Get(shape));
  XFlush(v.display);
}

X11PointerShape X11View::GetPointerShape() const {
  return mImpl->shape;
}

void X11View::Resize(int widthPt, int heightPt) {
  Impl& v = *mImpl;
  widthPt = std::max(1, widthPt);
  heightPt = std::max(1, heightPt);
  // Sizes clamp to at least 1 point; an unchanged size sends nothing and keeps the current image.
  if (widthPt == v.widthPt && heightPt == v.heightPt) return;
  v.widthPt = widthPt;
  v.heightPt = heightPt;
  v.ApplyPixelSize();
}

int X11View::GetWidthPt() const {
  return mImpl->widthPt;
}

int X11View::GetHeightPt() const {
  return mImpl->heightPt;
}

float X11View::GetScreenScale() const {
  return mImpl->scale;
}

double X11View::NowMs() const {
  return MonotonicMs();
}

} // namespace iplug::igraphics
