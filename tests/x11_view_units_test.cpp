// The X11 view's bookkeeping, without a server: resources, timers, pointer pinning, clicks.

#include <gtest/gtest.h>

#include "X11ClickCounter.h"
#include "X11PointerPin.h"
#include "X11Resources.h"
#include "X11Timer.h"

namespace {

using namespace iplug::igraphics;

TEST(X11Resources, ScreenScaleAndMultiClickTimeFromResourceText) {
  struct Case {
    const char* resources;
    float scale;
    int multiClickMs;
  };
  const Case cases[] = {
      {nullptr, 1.f, 400},
      {"", 1.f, 400},
      {"Xft.dpi: 192\n", 2.f, 400},
      {"Xft.dpi:\t144\n*multiClickTime: 250\n", 1.5f, 250},
      {"Xcursor.size: 24\nXft.dpi: 96\nXft.antialias: 1\n", 1.f, 400},
      {"Xft.dpi: 72\n", 1.f, 400},               // below 96: drawn 1:1
      {"Xft.dpi: 960000\n", 4.f, 400},           // absurd: bounded
      {"Xft.dpi: lots\n", 1.f, 400},             // not a number
      {"Xft.dpi: 192dpi\n", 1.f, 400},           // trailing junk
      {"Xft.dpi: -192\n", 1.f, 400},             // not positive
      {"*multiClickTime: 0\n", 1.f, 400},        // not positive
      {"xterm*multiClickTime: 900\n", 1.f, 400}, // another program's setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "(null)");
    const X11ResourceSettings settings = ParseX11Resources(c.resources);
    EXPECT_FLOAT_EQ(settings.screenScale, c.scale);
    EXPECT_EQ(settings.multiClickMs, c.multiClickMs);
  }
}

TEST(X11Timer, FiresOncePerPeriodOnAFixedGridAndNeverInBursts) {
  constexpr double kPeriodMs = 1000.0 / 60.0;
  X11Timer timer(kPeriodMs, 100.0);
  EXPECT_FALSE(timer.Fire(100.0 + kPeriodMs - 0.001));
  EXPECT_TRUE(timer.Fire(100.0 + kPeriodMs));
  EXPECT_FALSE(timer.Fire(100.0 + kPeriodMs));

  // Checked every millisecond for just over a second: 60 ticks, never two in one period.
  X11Timer steady(kPeriodMs, 0.0);
  int fired = 0;
  for (int ms = 0; ms < 1010; ++ms)
    fired += steady.Fire(ms);
  EXPECT_EQ(fired, 60);

  // A loop stalled for ten periods fires once, then goes on a grid from that check; one only
  // a little late stays on the grid.
  X11Timer stalled(20.0, 0.0);
  EXPECT_TRUE(stalled.Fire(205.0));
  EXPECT_FALSE(stalled.Fire(224.0));
  EXPECT_DOUBLE_EQ(stalled.MsUntilDue(205.0), 20.0);
  EXPECT_TRUE(stalled.Fire(225.0));
  EXPECT_TRUE(stalled.Fire(250.0)); // 5 ms late for 245
  EXPECT_DOUBLE_EQ(stalled.MsUntilDue(250.0), 15.0);

  // Restarted at a host's first wakeup and taking deadlines up to half a period early, a host
  // waking at the timer's own rate gets one firing per wakeup despite a few ms of jitter either
  // way; one checking every millisecond still gets one per period.
  for (const double jitterMs : {0.0, 1.0, 4.0, 8.0}) {
    X11Timer hosted(kPeriodMs, 0.0, kPeriodMs / 2.0);
    hosted.Restart(1000.0);
    int wakeups = 0, fires = 0;
    for (double t = 1000.0; t < 2000.0; t += kPeriodMs, ++wakeups)
      fires += hosted.Fire(t + ((wakeups % 2) != 0 ? jitterMs : -jitterMs));
    EXPECT_EQ(fires, wakeups) << "jitter " << jitterMs << " ms";
  }
  X11Timer early(kPeriodMs, 0.0, kPeriodMs / 2.0);
  int firedEarly = 0;
  for (int ms = 0; ms < 1010; ++ms)
    firedEarly += early.Fire(ms);
  EXPECT_EQ(firedEarly, 61); // the first deadline is taken 8 ms early, then one per period
}

TEST(X11PointerPin, MovementIsMeasuredFromWhereThePointerWasWhenEachEventWasMade) {
  X11PointerPin pin;
  pin.Pin(500, 400);
  EXPECT_FALSE(pin.NeedsWarp());

  // Moved up 8: reported, then warped back (request 10).
  X11PixelDelta d = pin.OnMotion(500, 392, 7);
  EXPECT_EQ(d.dy, -8);
  ASSERT_TRUE(pin.NeedsWarp());
  pin.OnWarpSent(10);
  EXPECT_FALSE(pin.NeedsWarp()); // one warp at a time

  // Made before the warp took effect: measured from 392, not from the pin.
  d = pin.OnMotion(500, 388, 9);
  EXPECT_EQ(d.dy, -4);
  // The warp's own motion, back at the pin: no movement.
  d = pin.OnMotion(500, 400, 10);
  EXPECT_EQ(d.dx, 0);
  EXPECT_EQ(d.dy, 0);
  EXPECT_FALSE(pin.NeedsWarp());

  // A warp that made no event of its own: the next event after it is measured from the pin.
  pin.OnMotion(503, 400, 11);
  pin.OnWarpSent(12);
  d = pin.OnMotion(500, 395, 14);
  EXPECT_EQ(d.dx, 0);
  EXPECT_EQ(d.dy, -5);
}

TEST(X11ClickCounter, CountsPressesOfOneButtonCloseInTimeAndPlace) {
  struct Press {
    unsigned button;
    float x, y;
    unsigned long timeMs;
    int count;
  };
  const Press presses[] = {
      {1, 10.f, 10.f, 1000, 1},
      {1, 12.f, 9.f, 1300, 2}, // within 400 ms and 4 points
      {1, 12.f, 9.f, 1700, 3}, // 400 ms exactly still counts
      {1, 12.f, 9.f, 2101, 1}, // too late
      {3, 12.f, 9.f, 2200, 1}, // another button
      {3, 17.f, 9.f, 2300, 1}, // too far
      {3, 17.f, 9.f, 2400, 2},
      {1, 0.f, 0.f, 0xfffffff0ul, 1}, // just before the server's clock wraps...
      {1, 0.f, 0.f, 0x00000010ul, 2}, // ...and 32 ms later, after it
  };
  X11ClickCounter counter(400);
  for (const Press& p : presses)
    EXPECT_EQ(counter.OnPress(p.button, p.x, p.y, p.timeMs), p.count) << "at " << p.timeMs;
}

} // namespace
