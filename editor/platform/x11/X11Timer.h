#pragma once
// A repeating deadline on a monotonic millisecond clock. Deadlines stay on the grid
// start + k × period, so the rate never drifts; a check later than a whole period fires once and
// starts the grid again from itself, so a stalled loop never fires a burst, and a host that
// pumps slowly while idle and at the redraw rate again from some moment is in step from then on. A
// timer may take a deadline early by up to `earlyMs`: a host that wakes the view at the timer's own
// rate, at whatever phase, then gets one firing per wakeup instead of one every other wakeup when
// its phase falls just before the grid.

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

class X11Timer {
public:
  X11Timer(double periodMs, double startMs, double earlyMs = 0.0)
      : mPeriodMs(periodMs), mEarlyMs(earlyMs), mNextMs(startMs + periodMs) {}

  /** True once a deadline is at most `earlyMs` away; the next deadline is then the first one
   *  further away than that, or one period from `nowMs` after a check more than a period late. */
  bool Fire(double nowMs) {
    const double reachMs = nowMs + mEarlyMs;
    if (reachMs < mNextMs) return false;
    if (nowMs - mNextMs >= mPeriodMs)
      mNextMs = nowMs + mPeriodMs;
    else
      mNextMs += mPeriodMs * (std::floor((reachMs - mNextMs) / mPeriodMs) + 1.0);
    return true;
  }

  /** Puts the grid's origin at `nowMs`: the timer is due at once, then every period from there. */
  void Restart(double nowMs) { mNextMs = nowMs; }

  /** Milliseconds until the next deadline, 0 when it has passed. */
  double MsUntilDue(double nowMs) const { return std::max(0.0, mNextMs - nowMs); }

private:
  double mPeriodMs;
  double mEarlyMs;
  double mNextMs;
};

} // namespace iplug::igraphics
