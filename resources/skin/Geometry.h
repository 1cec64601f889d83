#pragma once

// Where the editor places each bitmap, in editor units (pixels at scale 1). The art is drawn to
// fit these rectangles exactly: the background's seats, scales and labels sit around them.

namespace velm::skin {

struct Rect {
  double left, top, right, bottom;

  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  constexpr double CentreX() const { return (left + right) / 2; }
  constexpr double CentreY() const { return (top + bottom) / 2; }
};

inline constexpr int kEditorWidth = 240; // editor units
inline constexpr int kEditorHeight = 657;

inline constexpr int kKnobFrames = 51;  // frame 0 = minimum, frame 50 = maximum
inline constexpr int kSwitchFrames = 2; // frame 0 = off (bypassed), frame 1 = on (engaged)

inline constexpr int kSmallKnobSize = 60; // square frame, editor units
inline constexpr int kBigKnobSize = 154;
inline constexpr int kSwitchWidth = 40;
inline constexpr int kSwitchHeight = 60;

inline constexpr Rect kAmountRect{115, 69, 175, 129};
inline constexpr Rect kAreaRect{25, 177, 85, 237};
inline constexpr Rect kMixRect{115, 283, 175, 343};
inline constexpr Rect kVolumeRect{43, 428, 197, 582};
inline constexpr Rect kEngageRect{40, 312, 80, 372};

// The editor draws its resize grip over this square at run time; the art keeps it plain.
inline constexpr Rect kGripRect{220, 637, 240, 657};

// A knob's pointer sweeps 270 degrees clockwise. Angles are in degrees from 12 o'clock,
// clockwise positive: the minimum points to half past seven, the maximum to half past four.
inline constexpr double kSweepStartDeg = -135.0;
inline constexpr double kSweepDeg = 270.0;

// Pointer angle of a normalized value 0..1.
constexpr double PointerAngleDeg(double value) {
  return kSweepStartDeg + kSweepDeg * value;
}

} // namespace velm::skin
