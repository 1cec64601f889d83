#pragma once
// When velm gives its editor time (TimerWakeup): on a 60 Hz grid while the user works with it and
// for a while after, so its animations run smoothly; ten times a second once it has been left
// alone, so an idle editor costs next to nothing; and on the grid again from the moment events
// for it arrive. Times are milliseconds on a monotonic clock.

#include <algorithm>
#include <cmath>

namespace velmtool {

class WakeupSchedule {
public:
  static constexpr double kFramePeriodMs = 1000.0 / 60.0;
  static constexpr double kIdlePeriodMs = 100.0;
  // Longer than the editor's longest animation after the last input (the value bubble's hold and
  // fade, 1.2 s).
  static constexpr double kActiveHoldMs = 2000.0;

  explicit WakeupSchedule(double nowMs) : mNextMs(nowMs), mActiveUntilMs(nowMs + kActiveHoldMs) {}

  /** Whether a wakeup is due. */
  bool Due(double nowMs) const { return nowMs >= mNextMs; }
  /** After a due wakeup: the next one a period on, on the same grid unless it fell behind. */
  void Woke(double nowMs) {
    const double period = nowMs < mActiveUntilMs ? kFramePeriodMs : kIdlePeriodMs;
    mNextMs = nowMs - mNextMs >= period ? nowMs + period : mNextMs + period;
  }
  /** Events for the editor: frames for a while; after an idle spell a wakeup at once, from which
   *  the grid goes on. */
  void OnActivity(double nowMs) {
    mActiveUntilMs = nowMs + kActiveHoldMs;
    if (mNextMs - nowMs > kFramePeriodMs) mNextMs = nowMs;
  }
  /** Milliseconds to sleep until the next wakeup (rounded up). */
  int WaitMs(double nowMs) const {
    return static_cast<int>(std::ceil(std::max(0.0, mNextMs - nowMs)));
  }

private:
  double mNextMs;
  double mActiveUntilMs;
};

} // namespace velmtool
