// VELM's editor: the make-graphics and layout functions, attached to an editor delegate.

#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "VELMParams.h"
#include "controls/IBKnobControl.h"
#include "controls/IBSwitchControl.h"
#include "controls/IBubbleControl.h"

const iplug::Config& GetPlugConfig();

namespace {

using namespace iplug::igraphics;

constexpr int kEditorFPS = 60;
constexpr float kEditorInitialScale = 1.f;
constexpr char kSharedResourcesSubPath[] = "VELM";
constexpr float kCornerResizerSize = 20.f; // window points
constexpr char kBackground[] = "BG.png";
constexpr char kFontID[] = "Roboto-Regular";
constexpr char kFontFile[] = "Roboto-Regular.ttf";

enum class EditorControlKind { Knob, Switch };

struct EditorControlEntry {
  EditorControlKind kind;
  float x, y; // top-left corner, editor units
  const char* bitmap;
  int nFrames; // stacked vertically
  int paramIdx;
};

// In drawing order; the switch comes after the knobs, so it takes the pointer where they overlap.
constexpr EditorControlEntry kEditorControls[] = {
    {EditorControlKind::Knob, 115.f, 69.f, "SKNOB.png", 51, kAmount},
    {EditorControlKind::Knob, 25.f, 177.f, "SKNOB.png", 51, kArea},
    {EditorControlKind::Knob, 115.f, 283.f, "SKNOB.png", 51, kMix},
    {EditorControlKind::Knob, 43.f, 428.f, "BKNOB.png", 51, kVolume},
    {EditorControlKind::Switch, 40.f, 312.f, "BUTTON.png", 2, kBypass},
};

IGraphics* MakeEditorGraphics(IGEditorDelegate& plug) {
  IGraphics* ui = MakeGraphics(plug, GetPlugConfig().plugWidth, GetPlugConfig().plugHeight,
                               kEditorFPS, kEditorInitialScale);
  ui->SetBundleID(plug.GetBundleID());
  ui->SetSharedResourcesSubPath(kSharedResourcesSubPath);
  return ui;
}

void LayoutEditor(IGraphics* ui) {
  ui->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK, COLOR_BLACK,
                          kCornerResizerSize);
  ui->AttachBackground(kBackground);
  ui->EnableMouseOver(true);
  ui->EnableMultiTouch(ui->PlatformSupportsMultiTouch());
  ui->AttachBubbleControl(DEFAULT_TEXT);
  ui->LoadFont(kFontID, kFontFile);
  for (const EditorControlEntry& entry : kEditorControls) {
    const IBitmap bitmap = ui->LoadBitmap(entry.bitmap, entry.nFrames, false, 0);
    if (entry.kind == EditorControlKind::Knob) {
      ui->AttachControl(new IBKnobControl(entry.x, entry.y, bitmap, entry.paramIdx,
                                          EDirection::Vertical, IBKnobControl::kDefaultGearing),
                        kNoTag, "")
          ->SetActionFunction(ShowBubbleVerticalActionFuncSTD);
    } else {
      ui->AttachControl(new IBSwitchControl(entry.x, entry.y, bitmap, entry.paramIdx), kNoTag, "");
    }
  }
}

} // namespace

void AttachPlugEditor(iplug::igraphics::IGEditorDelegate& delegate) {
  // Make-graphics refers to the delegate, layout to nothing.
  delegate.mMakeGraphicsFunc = [&delegate]() { return MakeEditorGraphics(delegate); };
  delegate.mLayoutFunc = LayoutEditor;
}
