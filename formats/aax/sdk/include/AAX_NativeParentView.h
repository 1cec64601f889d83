#pragma once
// What a host passes as CreateViewContainer's `nativeParentView` on this platform: a small
// descriptor of the parent it offers the editor. Plain C layout. The host owns it; it needs to
// live only for the duration of the call.

#include <cstdint>

class AAX_IHeadlessView;

/** The kinds of parent a host can offer. */
enum AAX_ENativeViewType : int32_t {
  /**
   * A window of the host on an X11 display. The module opens a connection of its own to the
   * display named by $DISPLAY and shows the editor in a child window of `fX11ParentWindow`, at
   * its top-left corner. The child's size in pixels is the view size in points times the screen
   * scale (Xft.dpi / 96 from the root window's resources, 1 when unset).
   */
  AAX_eNativeViewType_X11 = 1,
  /**
   * No window at all: the editor draws into memory and the module hands back `fHeadlessView`,
   * through which the host injects pointer events, moves the editor's clock and reads the picture.
   */
  AAX_eNativeViewType_Headless = 2,
};

struct AAX_SNativeParentView {
  uint32_t fSize; // sizeof(AAX_SNativeParentView), set by the host
  int32_t fType;  // AAX_ENativeViewType
  /** X11: the parent window's id (an XID). */
  uint64_t fX11ParentWindow;
  /**
   * The draw scale to open at (0.5 to 2.0, clamped). 0: the editor's own choice, which is the
   * draw scale of the instance's last closed editor, else 1.0.
   */
  float fDrawScale;
  /** Headless: device pixels per window point of the picture (0: 1). X11: not used. */
  float fScreenScale;
  /** Headless: set by the module when the view opened; valid until DeleteViewContainer. */
  AAX_IHeadlessView* fHeadlessView;
  /**
   * Set by the module when the view opened: X11, the file descriptor of the view's own
   * connection to the display, readable whenever events for the editor arrive; -1 otherwise.
   * Valid until DeleteViewContainer. A host that sleeps between TimerWakeup calls can wake for
   * it. Descriptors of hosts whose fSize ends before this field are accepted without it.
   */
  int32_t fX11ConnectionFd;
};
