#pragma once

// Where the editor places each bitmap, in editor units (pixels at scale 1). The art is drawn to
// fit these rectangles exactly: the background's seats, scales and labels sit around them.

#include "VELMLayout.h"

namespace velm::skin {

struct Rect {
  double left, top, right, bottom;

  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  constexpr double CentreX() const { return (left + right) / 2; }
  constexpr double CentreY() const { return (top + bottom) / 2; }
};

inline constexpr int kEditorWidth = layout::kEditorWidth; // editor units
inline constexpr int kEditorHeight = layout::kEditorHeight;

inline constexpr int kKnobFrames = layout::kKnobFrames;
inline constexpr int kSwitchFrames = layout::kSwitchFrames;

inline constexpr int kSmallKnobSize = layout::kSmallKnobSize; // square frame, editor units
inline constexpr int kBigKnobSize = layout::kBigKnobSize;
inline constexpr int kSwitchWidth = layout::kSwitchWidth;
inline constexpr int kSwitchHeight = layout::kSwitchHeight;

// The rectangle of the control bound to `paramIdx`.
constexpr Rect ControlRect(int paramIdx) {
  const layout::ControlEntry& c = layout::ControlFor(paramIdx);
  return Rect{double(c.left), double(c.top), double(c.Right()), double(c.Bottom())};
}

inline constexpr Rect kAmountRect = ControlRect(kAmount);
inline constexpr Rect kAreaRect = ControlRect(kArea);
inline constexpr Rect kMixRect = ControlRect(kMix);
inline constexpr Rect kVolumeRect = ControlRect(kVolume);
inline constexpr Rect kEngageRect = ControlRect(kBypass);

// The editor draws its resize grip over this square at run time; the art keeps it plain.
inline constexpr Rect kGripRect{kEditorWidth - layout::kCornerResizerSize,
                                kEditorHeight - layout::kCornerResizerSize, kEditorWidth,
                                kEditorHeight};

// A knob's pointer sweeps 270 degrees clockwise. Angles are in degrees from 12 o'clock,
// clockwise positive: the minimum points to half past seven, the maximum to half past four.
inline constexpr double kSweepStartDeg = -135.0;
inline constexpr double kSweepDeg = 270.0;

// Pointer angle of a normalized value 0..1.
constexpr double PointerAngleDeg(double value) {
  return kSweepStartDeg + kSweepDeg * value;
}

} // namespace velm::skin
