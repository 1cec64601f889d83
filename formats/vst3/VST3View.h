#pragma once
// The editor's view for a VST3 host: an X11 window embedded in the host's window
// (X11EmbedWindowID), driven only by the host's run loop (a timer for redraws and idle ticks, a
// handler for the X connection's descriptor). Creating it opens nothing: the window exists from
// attached() to removed(). The corner grip asks the host's frame for the new size; host resizes
// keep the editor's proportions within half to twice its size. Main thread only.

#include "IHostViewContainer.h"
#include "VST3Unknown.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace iplug::igraphics {
class X11PlatformView;
}

namespace velmvst3 {

class VST3Controller;

class VST3View final
    : public RefCounted<Steinberg::IPlugView, Steinberg::IPlugViewContentScaleSupport,
                        Steinberg::Linux::ITimerHandler, Steinberg::Linux::IEventHandler>,
      public iplug::IHostViewContainer {
public:
  /** Redraw and idle period asked of the host's run loop. */
  static constexpr Steinberg::Linux::TimerInterval kTimerMs = 16;

  /** Holds a reference to `controller`, whose delegate shows the editor. */
  explicit VST3View(VST3Controller& controller);

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;

  // --- IPlugView ---
  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API removed() override;
  Steinberg::tresult PLUGIN_API onWheel(float distance) override;
  Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
  Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                        Steinberg::int16 modifiers) override;
  /** The window's size in pixels (the editor's points times the screen scale). */
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  /** The host resized the window: the editor rescales to fill it. */
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult PLUGIN_API canResize() override;
  /** Keeps the editor's proportions, between half and twice its size. */
  Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // --- IPlugViewContentScaleSupport ---
  Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

  // --- The host's run loop ---
  void PLUGIN_API onTimer() override;
  void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

  // --- IHostViewContainer (the editor asking the host) ---
  bool HandleParameterMouseDown(int, uint32_t) override { return false; }
  /** The grip's new size (window points) to the host's frame. */
  void SetViewSize(int width, int height) override;

private:
  ~VST3View() override;

  /** The open window, or null. */
  iplug::igraphics::X11PlatformView* Window() const;
  /** Pixels per editor point: the host's content scale, else the window's screen scale. */
  float ScreenScale() const;
  /** Editor units at draw scale 1, in pixels. */
  double BaseWidthPx() const;
  double BaseHeightPx() const;
  void StartRunLoop();
  void StopRunLoop();
  /** Closes the window and forgets the run loop's registrations. */
  void Close();

  VST3Controller& mController;
  Steinberg::IPlugFrame* mFrame = nullptr; // the host's; valid from setFrame until the next
  HostRef<Steinberg::Linux::IRunLoop> mRunLoop;
  float mContentScale = 0.f; // the host's scale; 0: from the X server
  bool mTimerOn = false;
  bool mFdOn = false;
  bool mAskingHost = false; // inside our own resizeView request
};

} // namespace velmvst3
