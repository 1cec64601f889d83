/*
 * Connects the host's IPlugView calls to the controller's editor delegate, which opens an X11
 * window inside the host's parent window. attached hands the delegate a function that makes the
 * window; removed and the destructor close it. Sizes move between editor points and pixels through
 * ScreenScale. Host resizes pass through checkSizeConstraint and onSize to set the draw scale,
 * while the editor's grip reaches the frame through SetViewSize, with mAskingHost marking that
 * reentry. The run loop obtained in setFrame drives the window through a timer and the X
 * connection's descriptor.
 */
#include "VST3View.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "IGraphics.h"
#include "PlugSeam.h"
#include "VST3Controller.h"
#include "platform/X11PlatformView.h"

namespace velmvst3 {

namespace {

using namespace Steinberg;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPlatformView;
using iplug::igraphics::X11PlatformView;

// setContentScaleFactor rejects factors above this, and any that are not positive.
constexpr float kMaxContentScale = 8.f;
// Scales closer than this count as equal, so float rounding alone triggers no resize.
constexpr float kScaleTolerance = 1e-3f;

// Points times scale rarely land on whole pixels: 401 points at 1.25 gives 501.25, which becomes
// 501.
int Round(double value) {
  return static_cast<int>(std::lround(value));
}

} // namespace

VST3View::VST3View(VST3Controller& controller) : mController(controller) {
  // The reference is released only in the destructor, after Close, because Close still uses the
  // controller's delegate.
  mController.addRef();
}

VST3View::~VST3View() {
  Close();
  mController.release();
}

tresult PLUGIN_API VST3View::queryInterface(const TUID iid, void** obj) {
  // FUnknown is answered through the IPlugView base, since every interface base derives from
  // FUnknown and a direct cast would be ambiguous.
  return Answer(
      iid, obj,
      {{&FUnknown_iid, static_cast<IPlugView*>(this)},
       {&IPlugView_iid, static_cast<IPlugView*>(this)},
       {&IPlugViewContentScaleSupport_iid, static_cast<IPlugViewContentScaleSupport*>(this)},
       {&Linux::ITimerHandler_iid, static_cast<Linux::ITimerHandler*>(this)},
       {&Linux::IEventHandler_iid, static_cast<Linux::IEventHandler*>(this)}});
}

X11PlatformView* VST3View::Window() const {
  const IGraphics* ui = mController.Delegate().GetUI();
  return ui ? static_cast<X11PlatformView*>(ui->GetPlatformView()) : nullptr;
}

float VST3View::ScreenScale() const {
  if (const X11PlatformView* window = Window()) return window->GetScreenScale();
  // Before a window exists: the host's content scale if it set one, else 1.
  return mContentScale > 0.f ? mContentScale : 1.f;
}

double VST3View::BaseWidthPx() const {
  return GetPlugConfig().plugWidth * static_cast<double>(ScreenScale());
}

double VST3View::BaseHeightPx() const {
  return GetPlugConfig().plugHeight * static_cast<double>(ScreenScale());
}

tresult PLUGIN_API VST3View::isPlatformTypeSupported(FIDString type) {
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3View::attached(void* parent, FIDString type) {
  if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
  // A second attach while a window is open is refused.
  if (Window()) return kResultFalse;
  VST3EditorDelegate& delegate = mController.Delegate();
  // For X11EmbedWindowID the parent pointer carries the X window id.
  const unsigned long parentWindow = reinterpret_cast<uintptr_t>(parent);
  const float scale = mContentScale;
  std::string error;
  ViewRect before;
  // Measured before opening, so a window that opens at a different scale shows up as a size
  // change.
  getSize(&before);
  try {
    delegate.SetMakeViewFunc(
        [parentWindow, scale, &error](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
          return X11PlatformView::Open(ui, parentWindow, GetPlugConfig().pluginName, error, scale);
        });
    delegate.OpenWindow(nullptr);
  } catch (...) {
    // error is captured by reference and read only after OpenWindow returns, while it is still
    // alive.
    error = "out of memory";
  }
  if (!Window()) {
    // Discards whatever part of the editor was created before the failure.
    delegate.CloseWindow();
    std::fprintf(stderr, "%s: the editor cannot open: %s\n", GetPlugConfig().pluginName,
                 error.empty() ? "no window" : error.c_str());
    return kResultFalse;
  }
  IGraphics* ui = delegate.GetUI();
  // Lets the editor's grip reach SetViewSize.
  ui->SetHostViewContainer(this);
  StartRunLoop();
  // The window may have opened at another scale than the host was told (the X server's).
  ViewRect after;
  getSize(&after);
  if (after.getWidth() != before.getWidth() || after.getHeight() != before.getHeight())
    SetViewSize(ui->WindowWidth(), ui->WindowHeight());
  return kResultOk;
}

tresult PLUGIN_API VST3View::removed() {
  Close();
  return kResultOk;
}

void VST3View::Close() {
  StopRunLoop();
  VST3EditorDelegate& delegate = mController.Delegate();
  if (IGraphics* ui = delegate.GetUI()) ui->SetHostViewContainer(nullptr);
  delegate.CloseWindow();
}

tresult PLUGIN_API VST3View::onWheel(float) {
  return kResultFalse;
}

tresult PLUGIN_API VST3View::onKeyDown(char16, int16, int16) {
  return kResultFalse;
}

tresult PLUGIN_API VST3View::onKeyUp(char16, int16, int16) {
  return kResultFalse;
}

tresult PLUGIN_API VST3View::getSize(ViewRect* size) {
  if (!size) return kInvalidArgument;
  const VST3EditorDelegate& delegate = mController.Delegate();
  double widthPt = GetPlugConfig().plugWidth;
  double heightPt = GetPlugConfig().plugHeight;
  if (const IGraphics* ui = delegate.GetUI()) {
    widthPt = ui->WindowWidth();
    heightPt = ui->WindowHeight();
  } else if (const auto& remembered = delegate.GetRememberedEditorState();
             remembered.drawScale > 0.f) {
    // A closed editor reopens at its remembered size: 400 units at draw scale 1.5 give 600 points,
    // and at screen scale 2 that is 1200 pixels.
    widthPt = std::floor(remembered.width * remembered.drawScale);
    heightPt = std::floor(remembered.height * remembered.drawScale);
  }
  const double scale = ScreenScale();
  *size = ViewRect(0, 0, Round(widthPt * scale), Round(heightPt * scale));
  return kResultOk;
}

tresult PLUGIN_API VST3View::onSize(ViewRect* newSize) {
  if (!newSize) return kInvalidArgument;
  // resizeView from SetViewSize or onSize can call back here; that size is already the editor's.
  if (mAskingHost) return kResultOk; // the size we asked for
  VST3EditorDelegate& delegate = mController.Delegate();
  ViewRect fitted = *newSize;
  checkSizeConstraint(&fitted);
  // The draw scale is the fitted width over the base width: 600 pixels over a 400-pixel base gives
  // 1.5.
  const float drawScale = static_cast<float>(fitted.getWidth() / BaseWidthPx());
  if (IGraphics* ui = delegate.GetUI()) {
    if (std::fabs(drawScale - ui->GetDrawScale()) > kScaleTolerance) {
      // The editor's resize may call SetViewSize, which returns early while this flag is set
      // instead of asking the host again.
      mAskingHost = true;
      ui->Resize(ui->Width(), ui->Height(), drawScale);
      mAskingHost = false;
    }
  } else {
    const iplug::Config& config = GetPlugConfig();
    // With no window open, the scale is remembered so that getSize and the next open use it.
    delegate.SetRememberedEditorState({config.plugWidth, config.plugHeight, drawScale});
  }
  return kResultOk;
}

tresult PLUGIN_API VST3View::onFocus(TBool) {
  return kResultOk;
}

tresult PLUGIN_API VST3View::setFrame(IPlugFrame* frame) {
  // Registrations on the old loop are dropped before that loop is released.
  StopRunLoop();
  mRunLoop.Reset(nullptr);
  mFrame = frame;
  void* loop = nullptr;
  if (frame && frame->queryInterface(Linux::IRunLoop_iid, &loop) == kResultOk && loop) {
    mRunLoop.Reset(static_cast<Linux::IRunLoop*>(loop));
    static_cast<Linux::IRunLoop*>(loop)->release(); // the query's reference; HostRef holds one
  }
  if (Window()) StartRunLoop();
  return kResultOk;
}

tresult PLUGIN_API VST3View::canResize() {
  return kResultTrue;
}

tresult PLUGIN_API VST3View::checkSizeConstraint(ViewRect* rect) {
  if (!rect) return kInvalidArgument;
  const double baseWidth = BaseWidthPx();
  const double baseHeight = BaseHeightPx();
  // The smaller ratio keeps proportions: a 400×300 base asked for 1000×600 gives ratios 2.5 and 2,
  // so 2 and 800×600, unless clamped.
  double scale = std::min(rect->getWidth() / baseWidth, rect->getHeight() / baseHeight);
  // A zero base size gives an infinite or NaN ratio.
  if (!std::isfinite(scale)) scale = 1.0;
  scale = std::clamp(scale, static_cast<double>(IGraphics::kMinScaleRatio),
                     static_cast<double>(IGraphics::kMaxScaleRatio));
  rect->right = rect->left + Round(baseWidth * scale);
  rect->bottom = rect->top + Round(baseHeight * scale);
  return kResultTrue;
}

tresult PLUGIN_API VST3View::setContentScaleFactor(ScaleFactor factor) {
  if (!(factor > 0.f && factor <= kMaxContentScale)) return kInvalidArgument;
  mContentScale = factor;
  // An open window keeps the scale it opened with; the new one applies when it opens again.
  const X11PlatformView* window = Window();
  // kResultFalse tells the host the open window is not drawn at its factor.
  return !window || std::fabs(window->GetScreenScale() - factor) <= kScaleTolerance ? kResultOk
                                                                                    : kResultFalse;
}

void VST3View::StartRunLoop() {
  X11PlatformView* window = Window();
  if (!mRunLoop || !window) return;
  // The flags keep registration to once, since both attached and setFrame call this and either may
  // come last.
  if (!mTimerOn)
    mTimerOn =
        mRunLoop->registerTimer(static_cast<Linux::ITimerHandler*>(this), kTimerMs) == kResultOk;
  const int fd = window->GetX11View().GetConnectionFd();
  // No descriptor, no handler; the timer alone drives the window.
  if (!mFdOn && fd >= 0)
    mFdOn =
        mRunLoop->registerEventHandler(static_cast<Linux::IEventHandler*>(this), fd) == kResultOk;
}

void VST3View::StopRunLoop() {
  // Only what was registered is unregistered.
  if (mRunLoop && mTimerOn) mRunLoop->unregisterTimer(static_cast<Linux::ITimerHandler*>(this));
  if (mRunLoop && mFdOn) mRunLoop->unregisterEventHandler(static_cast<Linux::IEventHandler*>(this));
  mTimerOn = mFdOn = false;
}

void PLUGIN_API VST3View::onTimer() {
  X11PlatformView* window = Window();
  // A window that closed or lost its server stays quiet until the host removes the view.
  if (window && !window->GetX11View().Pump(0)) StopRunLoop();
}

void PLUGIN_API VST3View::onFDIsSet(Linux::FileDescriptor) {
  // Activity on the X connection is handled like a timer tick.
  onTimer();
}

void VST3View::SetViewSize(int width, int height) {
  if (!mFrame || mAskingHost) return;
  const double scale = ScreenScale();
  // The grip reports window points; the frame takes pixels.
  ViewRect rect(0, 0, Round(width * scale), Round(height * scale));
  mAskingHost = true;
  mFrame->resizeView(this, &rect);
  mAskingHost = false;
}

} // namespace velmvst3
