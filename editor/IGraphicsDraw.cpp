// Timers, dirty tracking and drawing of the graphics context.

#include "IGraphics.h"

#include <algorithm>

#include "IGEditorDelegate.h"
#include "controls/IBubbleControl.h"
#include "controls/ICornerResizerControl.h"
#include "drawing/CairoDrawing.h"
#include "platform/IPlatformView.h"

namespace iplug::igraphics {

namespace {
constexpr double kMsPerSecond = 1000.0;
// After a stall (a suspended process, a debugger) ticks missed longer ago than this are skipped
// rather than run one after another.
constexpr double kMaxCatchUpMs = 10000.0;
// The clock stops here (2^50 ms, about 35,000 years): every millisecond count stays exact in a
// double and every tick count fits its integer, whatever time step a host hands in.
constexpr double kMaxClockMs = 1125899906842624.0;
// Image pixels decoded per idle tick (a few milliseconds), so that a frame drawn later, as a
// knob is dragged, rarely has to wait for its rows.
constexpr long kIdleDecodePixels = 131072;
} // namespace

void IGraphics::AdvanceTime(double ms) {
  // NaN, negative and huge steps: no time, or up to the end of the clock.
  const double step = ms > 0.0 ? std::min(ms, kMaxClockMs) : 0.0;
  const double target = std::min(mClock.NowMs() + step, kMaxClockMs);
  if (const double skipUntil = target - kMaxCatchUpMs; skipUntil > mClock.NowMs()) {
    mNRedrawTicks =
        std::max(mNRedrawTicks, static_cast<long long>(skipUntil * mFPS / kMsPerSecond));
    mNIdleTicks =
        std::max(mNIdleTicks, static_cast<long long>(skipUntil / IPlugAPIBase::kIdleTimerMs));
  }
  for (;;) {
    const double nextRedraw = (mNRedrawTicks + 1) * kMsPerSecond / mFPS;
    const double nextIdle = static_cast<double>((mNIdleTicks + 1) * IPlugAPIBase::kIdleTimerMs);
    const double next = std::min(nextRedraw, nextIdle);
    if (next > target) break;
    mClock.SetNowMs(next);
    // At the same instant the idle tick runs first, so host changes draw in the same tick.
    if (nextIdle <= nextRedraw) {
      ++mNIdleTicks;
      mDelegate.OnIdleTimer();
      DecodeImagesWhenIdle();
    } else {
      ++mNRedrawTicks;
      OnRedrawTick();
    }
  }
  mClock.SetNowMs(target);
}

void IGraphics::DecodeImagesWhenIdle() {
  long budget = kIdleDecodePixels;
  for (auto& [key, image] : mImageCache) {
    if (budget <= 0) break;
    // An image only the cache holds (one of another screen scale) is left alone.
    if (image.use_count() > 1) budget -= image->DecodeSlice(budget);
  }
}

void IGraphics::OnRedrawTick() {
  ForAllControls([](IControl* c) { c->Animate(); });
  IRECTList dirty;
  ForAllControls([&dirty](IControl* c) {
    if (!c->IsDirty()) return;
    c->SetClean();
    if (const IRECT area = c->GetDirtyArea(); !area.Empty()) dirty.push_back(area);
  });
  if (dirty.empty() || !mBacking) return;
  DrawInto(mBacking, mDrawScale * mScreenScale, dirty);
  ++mNRedraws;
  if (mView) mView->Present(dirty);
}

void IGraphics::DrawAll() {
  ForAllControls([](IControl* c) { c->SetClean(); });
  if (!mBacking) return;
  const IRECTList all{IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight))};
  DrawInto(mBacking, mDrawScale * mScreenScale, all);
  ++mNRedraws;
  if (mView) mView->Present(all);
}

void IGraphics::DrawInto(cairo_surface_t* target, float deviceScale, const IRECTList& area) {
  mDrawing->BeginFrame(target, deviceScale, area);
  auto drawIfTouched = [&](IControl* c) {
    const IRECT& r = c->GetRECT();
    if (std::any_of(area.begin(), area.end(), [&r](const IRECT& a) { return a.Intersects(r); }))
      c->DrawWithHighlight(*mDrawing);
  };
  for (auto& c : mControls)
    drawIfTouched(c.get());
  if (mCornerResizer) drawIfTouched(mCornerResizer.get());
  if (mBubble) drawIfTouched(mBubble.get());
  mDrawing->EndFrame();
}

} // namespace iplug::igraphics
