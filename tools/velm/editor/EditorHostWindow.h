#pragma once
// The host's own top-level X11 window, the parent of the editor's view. It has no content of its
// own: the view's child window covers it. Its size follows the view: a size in points from the
// view's resize requests, and the child's size in pixels whenever the child changes. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "DrawingInterface.h"

typedef struct _XDisplay Display;
union _XEvent;

namespace velmtool {

class EditorHostWindow final : public HostWindow {
public:
  /**
   * Creates the window (not yet shown) on $DISPLAY at `widthPt` x `heightPt` points. Null with
   * `error` set when there is no display.
   */
  static std::unique_ptr<EditorHostWindow> Open(const std::string& title, int widthPt, int heightPt,
                                                std::string& error);
  ~EditorHostWindow() override;
  EditorHostWindow(const EditorHostWindow&) = delete;
  EditorHostWindow& operator=(const EditorHostWindow&) = delete;

  uint64_t Id() const override;
  void ResizePoints(int widthPt, int heightPt) override;
  void Show() override;
  bool Pump(int timeoutMs, int watchedFd) override;
  bool WatchedFdReadable() const override { return mWatchedReadable; }
  bool WatchedFdBroken() const override { return mWatchedBroken; }
  bool IsConnectionLost() const override { return mLost; }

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
