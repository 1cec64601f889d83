#pragma once
// A repeating deadline on a monotonic millisecond clock. Deadlines stay on the grid
// start + k × period, so the rate never drifts; a late check fires once and skips the periods it
// missed, so a stalled loop never fires a burst.

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

class X11Timer {
public:
  X11Timer(double periodMs, double startMs) : mPeriodMs(periodMs), mNextMs(startMs + periodMs) {}

  /** True once a deadline has passed; the next deadline is then the first one after `nowMs`. */
  bool Fire(double nowMs) {
    if (nowMs < mNextMs) return false;
    mNextMs += mPeriodMs * (std::floor((nowMs - mNextMs) / mPeriodMs) + 1.0);
    return true;
  }

  /** Milliseconds until the next deadline, 0 when it has passed. */
  double MsUntilDue(double nowMs) const { return std::max(0.0, mNextMs - nowMs); }

private:
  double mPeriodMs;
  double mNextMs;
};

} // namespace iplug::igraphics
