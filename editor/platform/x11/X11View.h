#pragma once
// The editor's window on X11: a top-level window, or a child of a host's parent window, with its
// own connection to the X server and an event loop that delivers pointer events, a 60 Hz redraw
// tick and a 20 ms idle tick to one X11ViewClient. Everything runs on the thread that opened it.
// Never destroy the view from inside one of its client callbacks: return, then destroy it.
// Losing the X server never ends the process (X11ErrorTrap): the view closes as if its
// window had been destroyed (the client's OnWindowClosed, Pump answers false) and
// IsConnectionLost() tells why; destroying the view afterwards sends nothing and is safe. A
// host that embeds the view keeps running.

#include <cstdint>
#include <memory>
#include <string>

#include "X11ViewClient.h"
#include "X11ViewServices.h"

namespace iplug::igraphics {

struct X11ViewOptions {
  int widthPt = 0; // window size in points; pixels = points × screen scale
  int heightPt = 0;
  unsigned long parentWindow = 0; // X window id of a host's parent window; 0: top-level window
  std::string title;              // top-level window only
  std::string displayName;        // X display to connect to; empty: $DISPLAY
  float screenScale = 0.f;        // > 0: a fixed scale the host gave; otherwise from Xft.dpi
  // 0xRRGGBB wherever the client does not draw: before its first paint, and where a host made
  // the window larger than the client's size.
  uint32_t backgroundRgb = 0;
};

class X11View final : public X11ViewServices {
public:
  static constexpr double kTickPeriodMs = 1000.0 / 60.0;
  static constexpr double kIdlePeriodMs = 20.0;

  /**
   * Opens and maps the window. On failure (no display, no such parent window, an X error)
   * answers null and sets `error` to a one-line reason.
   */
  static std::unique_ptr<X11View> Open(X11ViewClient& client, const X11ViewOptions& options,
                                       std::string& error);
  ~X11View() override;
  X11View(const X11View&) = delete;
  X11View& operator=(const X11View&) = delete;

  /**
   * One step of the loop: handles the queued events and due timers; when there were none, waits
   * up to `timeoutMs` (never past the next timer) for something to arrive and handles it.
   * False once the window was closed or destroyed.
   */
  bool Pump(int timeoutMs);
  /** Pumps until the window is closed or destroyed, or Quit() is called. */
  void Run();
  /** Makes Run() return after the current step; callable from the client's callbacks. */
  void Quit();
  /** Round trip to the server: afterwards every event it sent is queued, every request done. */
  void Sync();

  bool IsOpen() const;
  /** True once the connection to the X server broke; the view is then closed. */
  bool IsConnectionLost() const;
  /** The X window id, for embedding and tests. */
  unsigned long GetWindowId() const;
  /** The file descriptor of the view's server connection (readable when events arrive), or -1
   * once the connection is lost; for hosts that watch descriptors and pump on their own loop. */
  int GetConnectionFd() const;
  /** X protocol errors on the view's connection so far (each one is ignored). */
  int GetXErrorCount() const;

  void HidePointerAndPin() override;
  void ShowPointer() override;
  void SetPointerShape(X11PointerShape shape) override;
  X11PointerShape GetPointerShape() const override;
  void Resize(int widthPt, int heightPt) override;
  int GetWidthPt() const override;
  int GetHeightPt() const override;
  float GetScreenScale() const override;
  double NowMs() const override;

private:
  struct Impl;
  explicit X11View(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

} // namespace iplug::igraphics
