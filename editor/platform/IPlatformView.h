#pragma once
// What the graphics core asks of the native view that shows it. A view drives the core through
// IGraphics's entry points (pointer events in window points, AdvanceTime, screen scale changes)
// and presents the core's backing surface. Editor's thread only.

#include "IMouseMod.h"
#include "IRECT.h"

namespace iplug::igraphics {

class IPlatformView {
public:
  virtual ~IPlatformView() = default;

  /** Device pixels per window point of the display the view is on. */
  virtual float GetScreenScale() const = 0;

  /** The native handle handed back to the host (a window id, or the view itself). */
  virtual void* GetNativeHandle() = 0;

  /**
   * The core redrew `dirty` (editor units) into its backing surface; copy those areas to the
   * screen. `dirty` covers the whole window after a resize.
   */
  virtual void Present(const IRECTList& dirty) = 0;

  /**
   * hide: hide the pointer and, with `lock`, pin it where it is: every later event puts it back
   * there and reports movement from there. !hide: show it again at the pinned position.
   */
  virtual void HideMouseCursor(bool hide, bool lock) = 0;

  virtual void SetMouseCursor(ECursor shape) = 0;

  /** The window changed size (window points); resize the native view, without animation. */
  virtual void ResizeView(int widthPt, int heightPt) = 0;
};

} // namespace iplug::igraphics
