#pragma once
// The instance's editor for clap.gui: an X11 window inside the host's parent window, pumped by
// the host's timer and by a watch on the X connection (the plug-in runs no thread of its own).
// Sizes are in pixels: window points times the screen scale. Main thread throughout.

#include <string>

#include "IGEditorDelegate.h"
#include "api/ClapGui.h"

namespace velmclap {

class CLAPEditor {
public:
  /** Period of the host timer that drives redraws and idle work, milliseconds. */
  static constexpr uint32_t kTimerPeriodMs = 16;

  explicit CLAPEditor(iplug::igraphics::IGEditorDelegate& delegate);
  ~CLAPEditor();
  CLAPEditor(const CLAPEditor&) = delete;
  CLAPEditor& operator=(const CLAPEditor&) = delete;

  void QueryHost(const clap_host* host);

  bool IsApiSupported(const char* api, bool floating) const;
  bool Create(const char* api, bool floating);
  void Destroy();
  bool SetScale(double scale);
  bool GetSize(uint32_t& width, uint32_t& height) const;
  bool GetResizeHints(clap_gui_resize_hints& hints) const;
  bool AdjustSize(uint32_t& width, uint32_t& height) const;
  bool SetSize(uint32_t width, uint32_t height);
  bool SetParent(const clap_window* window);
  bool Show();
  bool Hide();

  void OnTimer(clap_id timerId);
  void OnFd(int fd, uint32_t flags);
  /** The editor changed its window size (points), e.g. by its corner grip: tell the host. */
  void OnEditorResized(int widthPt, int heightPt);

  bool IsOpen() const;

private:
  float ScreenScale() const;
  /** The draw scale at which the editor's window is closest to `width` x `height` pixels. */
  float DrawScaleFor(uint32_t width, uint32_t height) const;
  /** Pumps the window; closes the editor and tells the host when the window went away. */
  void Pump();
  void StopWatching();

  iplug::igraphics::IGEditorDelegate& mDelegate;
  const clap_host* mHost = nullptr;
  const clap_host_gui* mHostGui = nullptr;
  const clap_host_timer_support* mHostTimer = nullptr;
  const clap_host_posix_fd_support* mHostFd = nullptr;
  bool mCreated = false;
  float mHostScale = 0.f; // from set_scale; 0: the X server's
  clap_id mTimerId = CLAP_INVALID_ID;
  int mWatchedFd = -1;
  bool mHostResizing = false; // inside set_size: the host already knows the size
};

} // namespace velmclap
