#pragma once
// Counts multiple clicks the way X users expect: a press of the same button within the
// multi-click time of the previous press and within a few points of it continues the count.

namespace iplug::igraphics {

class X11ClickCounter {
public:
  static constexpr float kSlopPt =
      4.f; // how far apart, per axis, presses of one multi-click may be

  explicit X11ClickCounter(int multiClickMs) : mMultiClickMs(multiClickMs) {}
  void SetMultiClickMs(int ms) { mMultiClickMs = ms; }

  /**
   * The click count of a press of X button `button` at window point (x, y) at server time
   * `timeMs` (the X server's millisecond timestamp, which wraps at 2^32).
   */
  int OnPress(unsigned button, float x, float y, unsigned long timeMs);

private:
  int mMultiClickMs;
  unsigned mButton = 0; // 0: no previous press
  float mX = 0.f, mY = 0.f;
  unsigned long mTimeMs = 0;
  int mCount = 0;
};

} // namespace iplug::igraphics
