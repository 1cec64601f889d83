// VELM's editor: the graphics context it asks for and the controls it lays out, from the
// layout table.

#include "Config.h"
#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "PlugSeam.h"
#include "VELMLayout.h"
#include "controls/IBKnobControl.h"
#include "controls/IBSwitchControl.h"
#include "controls/IBubbleControl.h"

namespace {

using namespace iplug::igraphics;
namespace layout = velm::layout;

// MakeEditorGraphics passes this frame rate to MakeGraphics. The next line sets the initial draw
// scale, at which one editor unit is one pixel.
constexpr int kEditorFPS = 60;
constexpr float kEditorInitialScale = 1.f;
constexpr char kSharedResourcesSubPath[] = "VELM";

// Sizes the graphics context from the configuration record's editor size. In kConfig that is
// layout::kEditorWidth by kEditorHeight, 240 x 657 units. The delegate's bundle ID is copied onto
// the context.
IGraphics* MakeEditorGraphics(IGEditorDelegate& delegate) {
  const iplug::Config& config = GetPlugConfig();
  IGraphics* ui =
      MakeGraphics(delegate, config.plugWidth, config.plugHeight, kEditorFPS, kEditorInitialScale);
  ui->SetBundleID(delegate.GetBundleID());
  ui->SetSharedResourcesSubPath(kSharedResourcesSubPath);
  // Unpacks the 0xRRGGBB panel colour into opaque components, e.g. 0x102030 gives red 0x10, green
  // 0x20 and blue 0x30 at alpha 255.
  ui->SetBackgroundColor(IColor(255, (layout::kPanelRgb >> 16) & 0xff,
                                (layout::kPanelRgb >> 8) & 0xff, layout::kPanelRgb & 0xff));
  return ui;
}

// The controls are attached in kControls order, so later entries sit above earlier ones. Each
// bitmap is loaded with its entry's frame count, for example 51 frames for a knob.
void LayoutEditor(IGraphics* ui) {
  ui->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK, COLOR_BLACK,
                          static_cast<float>(layout::kCornerResizerSize));
  ui->AttachBackground(layout::kBackground);
  ui->EnableMouseOver(true);
  ui->EnableMultiTouch(ui->PlatformSupportsMultiTouch());
  ui->AttachBubbleControl(DEFAULT_TEXT);
  ui->LoadFont(layout::kFontID, layout::kFontFile);
  for (const layout::ControlEntry& entry : layout::kControls) {
    const IBitmap bitmap = ui->LoadBitmap(entry.bitmap, entry.nFrames, false, 0);
    const auto x = static_cast<float>(entry.left);
    const auto y = static_cast<float>(entry.top);
    if (entry.kind == layout::ControlKind::Knob) {
      // The knob's action function shows its value in the bubble attached above.
      ui->AttachControl(new IBKnobControl(x, y, bitmap, entry.paramIdx, EDirection::Vertical,
                                          IBKnobControl::kDefaultGearing),
                        kNoTag, "")
          ->SetActionFunction(ShowBubbleVerticalActionFuncSTD);
    } else {
      ui->AttachControl(new IBSwitchControl(x, y, bitmap, entry.paramIdx), kNoTag, "");
    }
  }
}

} // namespace

// The lambda captures the delegate by reference, so it must not outlive that delegate. It is
// stored on the delegate itself.
void AttachPlugEditor(IGEditorDelegate& delegate) {
  // Make-graphics refers to the delegate, layout to nothing.
  delegate.mMakeGraphicsFunc = [&delegate]() { return MakeEditorGraphics(delegate); };
  delegate.mLayoutFunc = LayoutEditor;
}
