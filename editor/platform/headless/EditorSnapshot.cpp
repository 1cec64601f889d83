/*
 * Renders one picture of a plug-in's editor without a window. It makes the delegate build a
 * HeadlessView, opens the editor and replays each scripted pointer action on the centre of the
 * control bound to its parameter. It then advances time by the settle span, redraws everything and
 * writes the backing surface as PNG. The first failing action stops the script and nothing is
 * written, and the editor is closed on every path once opened.
 */
#include "platform/headless/EditorSnapshot.h"

#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "platform/headless/HeadlessView.h"

namespace iplug::igraphics {

namespace {

// Returns the first control the walk reports for the parameter, or null when there is none; later
// controls bound to the same parameter are ignored.
IControl* FindControl(IGraphics& ui, int paramIdx) {
  IControl* found = nullptr;
  ui.ForControlWithParam(paramIdx, [&found](IControl* c) {
    if (!found) found = c;
  });
  return found;
}

bool Apply(IGraphics& ui, HeadlessView& view, const PointerAction& action, std::string& error) {
  // Advance needs no control, so it is handled before the lookup that would fail on its unused
  // paramIdx.
  if (action.kind == PointerAction::Kind::Advance) {
    view.AdvanceMs(action.amount);
    return true;
  }
  IControl* control = FindControl(ui, action.paramIdx);
  if (!control || control->GetRECT().Empty()) {
    error = "no control for parameter " + std::to_string(action.paramIdx);
    return false;
  }
  // Control rectangles are in editor units while the view takes window points, so both are
  // multiplied by the draw scale: a centre at (50, 40) with scale 2 is pressed at (100, 80), and a
  // drag of 10 units moves up 20 points.
  const float s = ui.GetDrawScale();
  const float x = control->GetRECT().MW() * s, y = control->GetRECT().MH() * s;
  switch (action.kind) {
  case PointerAction::Kind::Drag:
    view.Press(x, y);
    view.DragBy(0.f, static_cast<float>(-action.amount) * s);
    view.Release();
    break;
  case PointerAction::Kind::Wheel:
    view.MoveTo(x, y);
    view.Wheel(static_cast<float>(action.amount));
    break;
  case PointerAction::Kind::Click:
    view.Press(x, y);
    view.Release();
    break;
  case PointerAction::Kind::Advance:
    break;
  }
  return true;
}

} // namespace

bool RenderEditorSnapshot(IGEditorDelegate& plug, const SnapshotOptions& options,
                          const std::string& pngPath, std::string& error) {
  const float screenScale = options.screenScale;
  plug.SetMakeViewFunc([screenScale](IGraphics& ui, void*) {
    return std::make_unique<HeadlessView>(ui, screenScale);
  });
  plug.OpenWindow(nullptr);
  IGraphics* ui = plug.GetUI();
  auto* view = ui ? dynamic_cast<HeadlessView*>(ui->GetPlatformView()) : nullptr;
  if (!view) {
    error = "the editor did not open";
    plug.CloseWindow();
    return false;
  }
  // Applies the requested draw scale at the current size before any action, so the centres
  // computed in Apply match the drawn layout.
  ui->Resize(ui->Width(), ui->Height(), options.drawScale);

  bool ok = true;
  for (const PointerAction& action : options.actions)
    if (!(ok = Apply(*ui, *view, action, error))) break;
  if (ok) {
    view->AdvanceMs(options.settleMs);
    ui->DrawAll();
    ok = view->WritePng(pngPath, error);
  }
  plug.CloseWindow();
  return ok;
}

} // namespace iplug::igraphics
