#pragma once
// The graphics context's clock: milliseconds that only move when the view advances them, so
// every time-dependent behaviour (redraw ticks, idle timer, animations) can be driven by hand.

namespace iplug::igraphics {

class IGraphicsClock {
public:
  double NowMs() const { return mNowMs; }
  /** Moves time forward; a negative step is ignored. Editor's thread. */
  void SetNowMs(double ms) {
    if (ms > mNowMs) mNowMs = ms;
  }

private:
  double mNowMs = 0.0;
};

} // namespace iplug::igraphics
