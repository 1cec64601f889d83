/*
 * Runs the editor as an LV2 UI on top of IGEditorDelegate, with its own copy of the parameters.
 * Open picks an opening size, builds an X11 platform view inside the host's parent window and
 * reports the editor's size to the host. Values from the host come in through PortEvent and update
 * the local parameter and the editor. Edits go back through the host's write function as plain
 * float port values, wrapped in touch begin and end when the host offers touch. Idle pumps the
 * view, and the destructor keeps the closing editor's state for the next editor opened in this
 * process.
 */
#include "LV2UIDelegate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "IGraphics.h"
#include "LV2EditorSize.h"
#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "platform/X11PlatformView.h"

namespace velmlv2 {

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IPlatformView;
using iplug::igraphics::X11PlatformView;

constexpr uint32_t kFloatProtocol = 0; // a port write of one float

X11PlatformView* X11ViewOf(const IGraphics* ui) {
  return ui ? static_cast<X11PlatformView*>(ui->GetPlatformView()) : nullptr;
}

/** The size and scale of the editor this process closed last; zeros before the first. */
iplug::IEditorDelegate::EditorState& LastEditorState() {
  static iplug::IEditorDelegate::EditorState state; // hosts run every UI on one thread
  return state;
}

} // namespace

LV2UIDelegate::LV2UIDelegate(const UIHost& host) : IGEditorDelegate(GetPlugConfig()), mHost(host) {
  InitPlugParams(*this);
  AttachPlugEditor(*this);
}

LV2UIDelegate::~LV2UIDelegate() {
  CloseWindow();
  // A state with a zero scale is not kept, so it never replaces an earlier usable one.
  if (const EditorState& closed = GetRememberedEditorState(); closed.drawScale > 0.f)
    LastEditorState() = closed;
}

void LV2UIDelegate::ChooseOpeningSize() {
  const iplug::Config& config = GetPlugConfig();
  const float fitted =
      ScaleFittingWindow(mHost.parentWindow, mHost.screenScale, config.plugWidth, config.plugHeight,
                         IGraphics::kMinScaleRatio, IGraphics::kMaxScaleRatio);
  // Example: a 1600x1200 px parent at screenScale 2 is 800x600 pt, and a 400x300 editor fits at 2,
  // capped at kMaxScaleRatio. Without a parent window, or with one that is too small, the last
  // state is used instead, which is all zeros before any editor has closed.
  if (fitted > 0.f)
    SetRememberedEditorState({config.plugWidth, config.plugHeight, fitted});
  else
    SetRememberedEditorState(LastEditorState());
}

bool LV2UIDelegate::Open(std::string& error) {
  ChooseOpeningSize();
  const unsigned long parent = mHost.parentWindow;
  const float scale = mHost.screenScale;
  // The parent and the scale are copied into the lambda. A failure text from X11PlatformView::Open
  // lands in `error`, which is reported below when no view exists.
  SetMakeViewFunc([parent, scale, &error](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
    return X11PlatformView::Open(ui, parent, plugid::kName, error, scale);
  });
  OpenWindow(nullptr);
  // OpenWindow returns no result, so success is judged by whether the UI now has a platform view.
  // CloseWindow then clears whatever was set up.
  if (!X11ViewOf(GetUI())) {
    CloseWindow();
    if (error.empty()) error = "the editor did not open";
    return false;
  }
  // Without its images the editor shows only what it draws itself: say which are missing.
  if (const auto& missing = GetUI()->GetMissingResources(); !missing.empty()) {
    std::string names;
    for (const std::string& name : missing)
      names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "VELM: the editor's images are missing (%s): the bundle is incomplete\n",
                 names.c_str());
  }
  // The host's window takes the editor's size.
  EditorResize(GetUI()->WindowWidth(), GetUI()->WindowHeight());
  return true;
}

int LV2UIDelegate::Idle() {
  X11PlatformView* view = X11ViewOf(GetUI());
  if (!view) return 1;
  // Pump's false means the window is gone. Idle then returns 1, which LV2's idle interface takes
  // to mean the UI has closed.
  return view->GetX11View().Pump(0) ? 0 : 1;
}

unsigned long LV2UIDelegate::WindowId() const {
  X11PlatformView* view = X11ViewOf(GetUI());
  return view ? view->GetX11View().GetWindowId() : 0;
}

void LV2UIDelegate::PortEvent(uint32_t port, float value) {
  // Port numbers are parameter indices. Any port at or past NParams() and any NaN or infinite
  // value is dropped.
  if (port >= static_cast<uint32_t>(NParams()) || !std::isfinite(value)) return;
  const int paramIdx = static_cast<int>(port);
  GetParam(paramIdx)->Set(value);
  // The editor is sent the value as the parameter holds it after Set, not the raw port value.
  SendParameterValueFromDelegate(paramIdx, GetParam(paramIdx)->Value(), false);
}

void LV2UIDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  // The touch feature is optional, so without it the host gets only the port writes.
  if (mHost.touch) mHost.touch->touch(mHost.touch->handle, static_cast<uint32_t>(paramIdx), true);
}

void LV2UIDelegate::EndInformHostOfParamChangeFromUI(int paramIdx) {
  if (mHost.touch) mHost.touch->touch(mHost.touch->handle, static_cast<uint32_t>(paramIdx), false);
}

void LV2UIDelegate::InformHostOfParamChange(int paramIdx, double) {
  // The parameter already holds the plain value of the edit: the port carries plain units.
  const float value = static_cast<float>(GetParam(paramIdx)->Value());
  // `write` is always present, because Instantiate refuses a host without it. A 4-byte buffer with
  // protocol 0 is one float control value.
  mHost.write(mHost.controller, static_cast<uint32_t>(paramIdx), sizeof value, kFloatProtocol,
              &value);
}

bool LV2UIDelegate::EditorResize(int viewWidth, int viewHeight) {
  if (mHost.resize && GetUI()) {
    const float scale = GetUI()->GetScreenScale();
    // The host is asked for the size in pixels. Example: 400x300 at scale 1.5 asks for 600x450.
    mHost.resize->ui_resize(mHost.resize->handle, static_cast<int>(std::lround(viewWidth * scale)),
                            static_cast<int>(std::lround(viewHeight * scale)));
  }
  // The editor's size is stored even when the host cannot be asked, and the method always reports
  // success.
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

} // namespace velmlv2
