/*
 * Connects the host's gui calls to the graphics delegate. Create needs the host's timer and the
 * skin, then makes the graphics. SetParent opens an X11 view inside the host's window and
 * registers a timer and a read watch on the X connection. Each matching timer tick or descriptor
 * event pumps that connection; when it reports the window gone, the editor closes itself and tells
 * the host. Sizes cross the boundary in pixels (window points times the screen scale), and a
 * resize only changes the draw scale of an unchanged layout size. mCreated gates every size call.
 */
#include "CLAPEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CLAPSkin.h"
#include "IGraphics.h"
#include "platform/X11PlatformView.h"

namespace velmclap {

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IPlatformView;
using iplug::igraphics::X11PlatformView;

// Gives null when the host or its get_extension is missing, so every extension pointer kept from
// it may be null and is checked before each use.
template <typename T>
const T* HostExtension(const clap_host* host, const char* id) {
  if (!host || !host->get_extension) return nullptr;
  return static_cast<const T*>(host->get_extension(host, id));
}

constexpr float kHalfPixel = 0.5f;

// A null api string counts as not X11 instead of reaching strcmp.
bool IsX11(const char* api) {
  return api && std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
}

// Rounds to the nearest pixel with a floor of one, e.g. 400.4 points at scale 1.5 give 600.6, so
// 601 pixels, and 0 points give 1, so the host is never told a zero size.
uint32_t Pixels(double points, float scale) {
  return static_cast<uint32_t>(std::max(1L, std::lround(points * scale)));
}

} // namespace

CLAPEditor::CLAPEditor(iplug::igraphics::IGEditorDelegate& delegate) : mDelegate(delegate) {}

CLAPEditor::~CLAPEditor() {
  Destroy();
}

// Must run before Create, which refuses to make an editor when no timer extension was found here.
void CLAPEditor::QueryHost(const clap_host* host) {
  mHost = host;
  mHostGui = HostExtension<clap_host_gui>(host, CLAP_EXT_GUI);
  mHostTimer = HostExtension<clap_host_timer_support>(host, CLAP_EXT_TIMER_SUPPORT);
  mHostFd = HostExtension<clap_host_posix_fd_support>(host, CLAP_EXT_POSIX_FD_SUPPORT);
}

bool CLAPEditor::IsApiSupported(const char* api, bool floating) const {
  return IsX11(api) && !floating; // embedded only
}

// A second Create while created fails, as does a floating window or any api but X11.
bool CLAPEditor::Create(const char* api, bool floating) {
  // The window is pumped by the host's timer: without one there is no editor.
  if (mCreated || !IsApiSupported(api, floating) || !mHostTimer || !mHostTimer->register_timer)
    return false;
  std::string error;
  if (!ProvideSkin(mDelegate.GetBundleID(), error)) {
    std::fprintf(stderr, "VELM: the editor cannot open: %s\n", error.c_str());
    return false;
  }
  // An existing graphics object is reused; new graphics are made only when the delegate has none.
  if (!mDelegate.GetUI() && !mDelegate.CreateGraphics()) return false;
  mCreated = true;
  return true;
}

// A no-op when not created. The timer and the descriptor watch are dropped before the window
// closes, so no later callback pumps a closed view.
void CLAPEditor::Destroy() {
  if (!mCreated) return;
  StopWatching();
  mDelegate.CloseWindow();
  mCreated = false;
}

// Rejects NaN, infinity, zero and negatives. Before a view exists the value is only stored, and
// SetParent hands it to the view it opens.
bool CLAPEditor::SetScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0.0) return false;
  mHostScale = static_cast<float>(scale);
  if (IGraphics* ui = mDelegate.GetUI(); ui && ui->GetPlatformView())
    ui->SetScreenScale(mHostScale);
  return true;
}

// An open view's own scale wins; otherwise the host's scale, and 1 when the host gave none.
float CLAPEditor::ScreenScale() const {
  const IGraphics* ui = mDelegate.GetUI();
  if (ui && ui->GetPlatformView()) return ui->GetScreenScale();
  return mHostScale > 0.f ? mHostScale : 1.f;
}

bool CLAPEditor::IsOpen() const {
  const IGraphics* ui = mDelegate.GetUI();
  return ui && ui->GetPlatformView();
}

bool CLAPEditor::GetSize(uint32_t& width, uint32_t& height) const {
  const IGraphics* ui = mDelegate.GetUI();
  if (!mCreated || !ui) return false;
  width = Pixels(ui->WindowWidth(), ScreenScale());
  height = Pixels(ui->WindowHeight(), ScreenScale());
  return true;
}

bool CLAPEditor::GetResizeHints(clap_gui_resize_hints& hints) const {
  const IGraphics* ui = mDelegate.GetUI();
  if (!mCreated || !ui) return false;
  // The corner grip scales the whole editor: any size, in the layout's proportions.
  hints.can_resize_horizontally = true;
  hints.can_resize_vertically = true;
  hints.preserve_aspect_ratio = true;
  hints.aspect_ratio_width = static_cast<uint32_t>(ui->Width());
  hints.aspect_ratio_height = static_cast<uint32_t>(ui->Height());
  return true;
}

// Example: a 400 by 300 point layout at screen scale 1.5 asked for 900 by 700 pixels gives
// min(900.5/600, 700.5/450) = 1.5008, so the width limits.
float CLAPEditor::DrawScaleFor(uint32_t width, uint32_t height) const {
  const IGraphics* ui = mDelegate.GetUI();
  const float screen = ScreenScale();
  // The window's points are whole (truncated): half a pixel more lands the limiting side on the
  // size asked for, and neither side beyond it.
  const float scale = std::min((width + kHalfPixel) / (ui->Width() * screen),
                               (height + kHalfPixel) / (ui->Height() * screen));
  // The editor's own scale limits can override the host's request; AdjustSize reports the size
  // that is actually reachable.
  return std::clamp(scale, ui->GetMinScale(), ui->GetMaxScale());
}

bool CLAPEditor::AdjustSize(uint32_t& width, uint32_t& height) const {
  const IGraphics* ui = mDelegate.GetUI();
  if (!mCreated || !ui) return false;
  const float scale = DrawScaleFor(width, height);
  // Continuing the example: 400 × 1.5008 = 600.3 points, truncated to 600, which gives 900 pixels,
  // exactly the width asked for.
  width = Pixels(static_cast<int>(ui->Width() * scale), ScreenScale());
  height = Pixels(static_cast<int>(ui->Height() * scale), ScreenScale());
  return true;
}

bool CLAPEditor::SetSize(uint32_t width, uint32_t height) {
  IGraphics* ui = mDelegate.GetUI();
  if (!mCreated || !ui) return false;
  // While the flag is set, OnEditorResized returns early, so a resize the host asked for is not
  // sent back to it as a request.
  mHostResizing = true;
  // The layout's point size stays the same; only the draw scale changes.
  ui->Resize(ui->Width(), ui->Height(), DrawScaleFor(width, height));
  mHostResizing = false;
  return true;
}

bool CLAPEditor::SetParent(const clap_window* window) {
  // Needs a created, not yet open editor and a nonzero X11 window handle.
  if (!mCreated || IsOpen() || !window || !IsX11(window->api) || window->x11 == 0) return false;
  const unsigned long parent = window->x11;
  const float scale = mHostScale;
  std::string error;
  mDelegate.SetMakeViewFunc(
      [parent, scale, &error](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
        return X11PlatformView::Open(ui, parent, "", error, scale);
      });
  // OpenWindow runs the make-view function above; success is judged only by whether a platform
  // view exists afterwards.
  mDelegate.OpenWindow(nullptr);
  auto* view = static_cast<X11PlatformView*>(
      mDelegate.GetUI() ? mDelegate.GetUI()->GetPlatformView() : nullptr);
  if (!view) {
    std::fprintf(stderr, "VELM: the editor cannot open: %s\n",
                 error.empty() ? "no window" : error.c_str());
    mDelegate.CloseWindow();
    mDelegate.CreateGraphics(); // still created: the host may try another parent
    return false;
  }
  // A failed timer registration leaves mTimerId invalid; the editor stays open and only the
  // descriptor watch, if any, pumps it.
  if (!mHostTimer->register_timer(mHost, kTimerPeriodMs, &mTimerId)) mTimerId = CLAP_INVALID_ID;
  const int fd = view->GetX11View().GetConnectionFd();
  // The watch is optional. It is kept only when the connection has a descriptor and the host
  // supports and accepts the watch; otherwise mWatchedFd stays -1.
  if (fd >= 0 && mHostFd && mHostFd->register_fd &&
      mHostFd->register_fd(mHost, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
    mWatchedFd = fd;
  return true;
}

// Show and Hide change nothing; they report success only after Create.
bool CLAPEditor::Show() {
  return mCreated;
}

bool CLAPEditor::Hide() {
  return mCreated;
}

void CLAPEditor::Pump() {
  IGraphics* ui = mDelegate.GetUI();
  auto* view = static_cast<X11PlatformView*>(ui ? ui->GetPlatformView() : nullptr);
  if (!view || view->GetX11View().Pump(0)) return;
  // The window was destroyed or the X server went away: the editor closes, the host is told.
  StopWatching();
  mDelegate.CloseWindow();
  mCreated = false;
  // The second argument tells the host the window was destroyed, not just hidden.
  if (mHostGui && mHostGui->closed) mHostGui->closed(mHost, true);
}

// Timers and descriptors the host runs for other purposes are ignored.
void CLAPEditor::OnTimer(clap_id timerId) {
  if (timerId == mTimerId) Pump();
}

void CLAPEditor::OnFd(int fd, uint32_t) {
  if (fd == mWatchedFd) Pump();
}

void CLAPEditor::OnEditorResized(int widthPt, int heightPt) {
  if (mHostResizing || !mHostGui || !mHostGui->request_resize || !IsOpen()) return;
  mHostGui->request_resize(mHost, Pixels(widthPt, ScreenScale()), Pixels(heightPt, ScreenScale()));
}

// Resets both handles after use, so a second call does nothing.
void CLAPEditor::StopWatching() {
  if (mTimerId != CLAP_INVALID_ID && mHostTimer && mHostTimer->unregister_timer)
    mHostTimer->unregister_timer(mHost, mTimerId);
  mTimerId = CLAP_INVALID_ID;
  if (mWatchedFd >= 0 && mHostFd && mHostFd->unregister_fd)
    mHostFd->unregister_fd(mHost, mWatchedFd);
  mWatchedFd = -1;
}

} // namespace velmclap
