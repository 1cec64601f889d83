#include "VELM.h"

#include <cmath>
#include <mutex>

#include "IGraphics.h"
#include "controls/IBKnobControl.h"
#include "controls/IBSwitchControl.h"
#include "controls/IBubbleControl.h"

namespace {

// ln(10) / 20 to 13 decimal places: decibels to a natural-log gain exponent.
constexpr double kDbToExp = 0.1151292546497;
// Amount 0..10 maps to a drive of 0 .. 0.952: the divisor keeps the drive below 1.
constexpr double kAmountDivisor = 10.5;
constexpr double kPercent = 100.0;
// The drive smoother's time constant is 0.005 / (2 pi) seconds at every rate.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSmoothSeconds = 0.005;

const iplug::Config kConfig{
    kNumParams,                  // parameter count
    1,                           // preset count
    "1-1 2-2",                   // channel I/O: mono to mono, stereo to stereo
    "VELM",                      // plug-in name
    "VELM",                      // product name
    "Orvalen",                   // maker name
    0x10000,                     // version 1.0.0
    iplug::FourCharCode("VEL1"), // unique ID
    iplug::FourCharCode("Orvl"), // maker code
    0,                           // latency, samples
    false,                       // MIDI in
    false,                       // MIDI out
    false,                       // MPE
    false,                       // own state chunks
    iplug::kEffect,              // plug-in type
    true,                        // has editor
    240,                         // editor width
    657,                         // editor height
    120,                         // minimum editor width
    480,                         // maximum editor width
    328,                         // minimum editor height
    1314,                        // maximum editor height
    false,                       // host may resize the editor
    VELM_BUNDLE_ID,              // bundle identifier (from the build)
};

} // namespace

// ===================================================================================== Editor
// The make-graphics and layout functions, and the editor's control table.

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

IGraphics* MakeEditorGraphics(VELM& plug) {
  IGraphics* ui =
      MakeGraphics(plug, kConfig.plugWidth, kConfig.plugHeight, kEditorFPS, kEditorInitialScale);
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
// ================================================================================ End of editor

const iplug::Config& VELM::GetConfig() {
  return kConfig;
}

VELM::VELM(const iplug::InstanceInfo& info) : IPlugAAX(info, kConfig) {
  for (int i = 0; i < kNumParams; ++i)
    InitParamFromSpec(*GetParam(i), kParamTable[i]);

  // Control values of the defaults, so the first block (and the first reset) sees defined values.
  for (int i = 0; i < kNumParams; ++i)
    OnParamChange(i);

  // The editor: make-graphics refers to this instance, layout to nothing.
  mMakeGraphicsFunc = [this]() { return MakeEditorGraphics(*this); };
  mLayoutFunc = LayoutEditor;
}

VELM::~VELM() = default;

void VELM::OnParamChange(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= kNumParams) return;
  const double v = GetParam(paramIdx)->Value();
  switch (paramIdx) {
  case kAmount:
    mAmountTarget.store(v / kAmountDivisor, std::memory_order_relaxed);
    break;
  case kArea:
    mAreaControl.store(v / kPercent, std::memory_order_relaxed);
    break;
  case kMix:
    mMixControl.store(v / kPercent, std::memory_order_relaxed);
    break;
  case kVolume:
    mVolumeGain.store(std::exp(v * kDbToExp), std::memory_order_relaxed);
    break;
  case kBypass:
    mEngaged.store(static_cast<int32_t>(v), std::memory_order_relaxed);
    break;
  }
}

void VELM::OnReset() {
  mStages.Reset();
  mAmountCurrent = mAmountTarget.load(std::memory_order_relaxed);
  mSmoothPole = std::exp(-kTwoPi / (GetSampleRate() * kSmoothSeconds));
  mSmoothGain = 1.0 - mSmoothPole;
}

void VELM::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  mStages.Calc(GetSampleRate());
  if (nFrames < 1) return;

  const dsp::StereoEnhancerControls controls{mAmountTarget, mAreaControl, mMixControl, mVolumeGain,
                                             mEngaged};
  dsp::StereoEnhancerCarry carry{mAmountCurrent, mSmoothPole, mSmoothGain, mAlternatingOffset};
  mStages.ProcessBlock(controls, carry, inputs, outputs, nFrames);
  mAmountCurrent = carry.amountCurrent;
  mAlternatingOffset = carry.alternatingOffset;
}

const iplug::Config& GetPlugConfig() {
  return kConfig;
}

iplug::IPlugAAX* MakePlug(const iplug::InstanceInfo& info) {
  // Constructed one at a time across threads; the mutex lives until the module unloads.
  static std::mutex makePlugMutex;
  std::lock_guard<std::mutex> lock(makePlugMutex);
  return new VELM(info);
}
