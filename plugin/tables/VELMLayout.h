#pragma once
// VELM's editor layout: the one place where the window size, the bitmaps and where each control
// sits live. The plug-in's editor, the skin generator and the tests derive from it.

#include "PlugColours.h"
#include "VELMParams.h"

namespace velm::layout {

inline constexpr int kEditorWidth = 240; // editor units (pixels at draw scale 1)
inline constexpr int kEditorHeight = 657;

inline constexpr int kKnobFrames = 51;  // frame 0 = minimum, frame 50 = maximum
inline constexpr int kSwitchFrames = 2; // frame 0 = off (bypassed), frame 1 = on (engaged)

inline constexpr int kSmallKnobSize = 60; // square frame, editor units
inline constexpr int kBigKnobSize = 154;
inline constexpr int kSwitchWidth = 40;
inline constexpr int kSwitchHeight = 60;

// The resize grip: a square in the window's bottom-right corner, window points.
inline constexpr int kCornerResizerSize = 20;

// The panel's colour at its lower edge, 0xRRGGBB: the skin shades towards it, and a view shows
// it wherever the editor does not draw (beside it in a host's larger window, before it draws).
inline constexpr unsigned kPanelRgb = plugid::kPanelRgb;

enum class ControlKind { Knob, Switch };

struct ControlEntry {
  ControlKind kind;
  int left, top; // editor units
  int width, height;
  const char* bitmap; // frames stacked vertically
  int nFrames;
  int paramIdx;

  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
};

// In drawing order; the switch comes after the knobs, so it takes the pointer where they overlap.
inline constexpr ControlEntry kControls[] = {
    {ControlKind::Knob, 115, 69, kSmallKnobSize, kSmallKnobSize, "SKNOB.png", kKnobFrames, kAmount},
    {ControlKind::Knob, 25, 177, kSmallKnobSize, kSmallKnobSize, "SKNOB.png", kKnobFrames, kArea},
    {ControlKind::Knob, 115, 283, kSmallKnobSize, kSmallKnobSize, "SKNOB.png", kKnobFrames, kMix},
    {ControlKind::Knob, 43, 428, kBigKnobSize, kBigKnobSize, "BKNOB.png", kKnobFrames, kVolume},
    {ControlKind::Switch, 40, 312, kSwitchWidth, kSwitchHeight, "BUTTON.png", kSwitchFrames,
     kBypass},
};
inline constexpr int kNumControls = static_cast<int>(sizeof(kControls) / sizeof(kControls[0]));

/** The entry of the control bound to `paramIdx`; every parameter has exactly one. */
constexpr const ControlEntry& ControlFor(int paramIdx) {
  for (const ControlEntry& c : kControls)
    if (c.paramIdx == paramIdx) return c;
  return kControls[0];
}

inline constexpr char kBackground[] = "BG.png";
inline constexpr char kFontID[] = "Roboto-Regular";
inline constexpr char kFontFile[] = "Roboto-Regular.ttf";

} // namespace velm::layout
