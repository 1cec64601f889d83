#pragma once
// The host's own top-level X11 window, the parent of the editor's view. It has no content of its
// own: the view's child window covers it. Its size follows the view: a size in points from the
// view's resize requests, and the child's size in pixels whenever the child changes. Main thread.

#include <cstdint>
#include <memory>
#include <string>

typedef struct _XDisplay Display;
union _XEvent;

namespace velmtool {

class EditorHostWindow {
public:
  /**
   * Creates the window (not yet shown) on $DISPLAY at `widthPt` x `heightPt` points. Null with
   * `error` set when there is no display.
   */
  static std::unique_ptr<EditorHostWindow> Open(const std::string& title, int widthPt, int heightPt,
                                                std::string& error);
  ~EditorHostWindow();
  EditorHostWindow(const EditorHostWindow&) = delete;
  EditorHostWindow& operator=(const EditorHostWindow&) = delete;

  /** The X window id, handed to the module as the parent. */
  uint64_t Id() const;
  /** Resizes to a size in points: pixels = points x the screen scale (Xft.dpi / 96). */
  void ResizePoints(int widthPt, int heightPt);
  /** Maps the window. */
  void Show();
  /**
   * Handles the window's queued events, waiting up to `timeoutMs` for one when none is queued
   * (reading from the connection only when the server sent something), or for `watchedFd`
   * (another descriptor, -1 for none) to become readable: WatchedFdReadable() tells.
   * False once the user asked to close the window, it was destroyed, or the connection to the X
   * server was lost.
   */
  bool Pump(int timeoutMs, int watchedFd = -1);
  /** Whether the last Pump's wait ended with `watchedFd` readable. */
  bool WatchedFdReadable() const { return mWatchedReadable; }
  /** Whether the last Pump found `watchedFd` closed or broken: it is not worth watching. */
  bool WatchedFdBroken() const { return mWatchedBroken; }
  /** True once the X server went away: the program goes on, the window is gone. */
  bool IsConnectionLost() const { return mLost; }

private:
  explicit EditorHostWindow(Display* display) : mDisplay(display) {}
  void ResizePixels(int widthPx, int heightPx);
  void HandleEvent(const _XEvent& event);

  Display* mDisplay;
  unsigned long mWindow = 0;
  unsigned long mDeleteAtom = 0;    // WM_DELETE_WINDOW
  unsigned long mProtocolsAtom = 0; // WM_PROTOCOLS
  bool mAlive = false;              // false once destroyed from outside
  bool mOpen = false;               // false once closed or destroyed
  bool mLost = false;               // the connection broke; nothing may be sent any more
  int mWidthPx = 0, mHeightPx = 0;
  bool mWatchedReadable = false;
  bool mWatchedBroken = false;
};

} // namespace velmtool
