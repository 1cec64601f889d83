// Real pointer input reaching an X11 view: xdotool drives the X server, the view's loop turns
// the events into the client's calls.

#include "X11ViewFixture.h" // first: gtest before Xlib's macros

#include <X11/extensions/Xfixes.h>

namespace {

using iplug::igraphics::X11Button;
using iplug::igraphics::X11PointerShape;
using velmtest::RecordedEvent;
using velmtest::ScreenPoint;
using velmtest::X11ViewFixture;

// The view's size in points; its window is this size times the screen scale in pixels.
constexpr int kWidthPt = 200;
constexpr int kHeightPt = 150;

class X11ViewInput : public X11ViewFixture {};

TEST_F(X11ViewInput, PressDragAndReleaseArriveInWindowPointsAtEachScreenScale) {
  struct Case {
    const char* resources;
    float scale;
  };
  // No resources gives scale 1 and Xft.dpi 192 gives 2. Resources are set and the recording client
  // reset before each open, because the assertion below expects the view to have the scale as soon
  // as it opens.
  for (const Case& c : {Case{nullptr, 1.f}, Case{"Xft.dpi: 192\n", 2.f}}) {
    SCOPED_TRACE(c.scale);
    SetResources(c.resources);
    client = {};
    OpenView(kWidthPt, kHeightPt);
    ASSERT_FLOAT_EQ(view->GetScreenScale(), c.scale);
    // xdotool coordinates are window pixels and the view divides them by the scale, so pixel 40 at
    // scale 2 arrives as point 20.
    ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "40", "60", "mousedown", "1"}));
    ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "50", "40"}));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));

    const auto presses = client.Of(RecordedEvent::Press);
    // Only one press, because the button stays down from the mousedown until the mouseup sent in a
    // separate call.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, X11Button::Left);
    EXPECT_FLOAT_EQ(presses[0].x, 40 / c.scale);
    EXPECT_FLOAT_EQ(presses[0].y, 60 / c.scale);
    EXPECT_EQ(presses[0].clickCount, 1);
    EXPECT_TRUE(presses[0].mods.left);
    EXPECT_FALSE(presses[0].mods.right);

    const auto drags = client.Of(RecordedEvent::Drag);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_FLOAT_EQ(drags[0].x, 50 / c.scale);
    EXPECT_FLOAT_EQ(drags[0].y, 40 / c.scale);
    // The deltas are the pixel move from (40, 60) to (50, 40), +10 and -20, divided by the scale;
    // at scale 2 that is 5 and -10.
    EXPECT_FLOAT_EQ(drags[0].dx, 10 / c.scale);
    EXPECT_FLOAT_EQ(drags[0].dy, -20 / c.scale);
    EXPECT_TRUE(drags[0].mods.left);

    const auto releases = client.Of(RecordedEvent::Release);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_FLOAT_EQ(releases[0].x, 50 / c.scale);
    EXPECT_FLOAT_EQ(releases[0].y, 40 / c.scale);
    // The left flag is set on release as well as on press, so the flags include the event's own
    // button both times.
    EXPECT_TRUE(releases[0].mods.left);
    EXPECT_EQ(view->GetXErrorCount(), 0);
    // Closing the view lets the next OpenView pick up the next case's resources.
    view.reset();
  }
}

TEST_F(X11ViewInput, ModifierKeysAndButtonsBecomeFlags) {
  struct Case {
    const char* key; // held during the click; null: none
    const char* button;
    bool left, right, shift, control, option, command;
  };
  // Button 1 means Left and 3 means Right; alt becomes option and super becomes command, and each
  // row expects only the flag of the key it holds.
  const Case cases[] = {
      {nullptr, "1", true, false, false, false, false, false},
      {"shift", "1", true, false, true, false, false, false},
      {"ctrl", "1", true, false, false, true, false, false},
      {"alt", "1", true, false, false, false, true, false},
      {"super", "1", true, false, false, false, false, true},
      {nullptr, "3", false, true, false, false, false, false},
      {"shift", "3", false, true, true, false, false, false},
  };
  OpenView(kWidthPt, kHeightPt);
  int x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key ? c.key : "no key") + " + button " + c.button);
    client.events.clear();
    x += 10; // apart, so no press continues a multi-click
    std::vector<std::string> args{"mousemove", "--window", W(), std::to_string(x), "30"};
    // The key goes down before the click and up after it, so the press and the release must both
    // carry its flag.
    if (c.key) args.insert(args.end(), {"keydown", c.key});
    args.insert(args.end(), {"click", c.button});
    if (c.key) args.insert(args.end(), {"keyup", c.key});
    ASSERT_TRUE(Xdo(args));

    for (auto kind : {RecordedEvent::Press, RecordedEvent::Release}) {
      const auto found = client.Of(kind);
      ASSERT_EQ(found.size(), 1u);
      const auto& m = found[0].mods;
      EXPECT_EQ(found[0].button, c.left ? X11Button::Left : X11Button::Right);
      EXPECT_EQ(m.left, c.left);
      EXPECT_EQ(m.right, c.right);
      EXPECT_EQ(m.shift, c.shift);
      EXPECT_EQ(m.control, c.control);
      EXPECT_EQ(m.option, c.option);
      EXPECT_EQ(m.command, c.command);
    }
  }
}

TEST_F(X11ViewInput, ClickCountFollowsTheMultiClickTime) {
  struct Case {
    const char* resources;
    const char* repeat;
    const char* delayMs;
    std::vector<int> counts;
  };
  // With the default multi-click time, presses 30 ms apart count up. With a 50 ms time and 250 ms
  // between presses, every press counts 1.
  const Case cases[] = {
      {nullptr, "2", "30", {1, 2}},
      {nullptr, "3", "30", {1, 2, 3}},
      {"*multiClickTime: 50\n", "2", "250", {1, 1}},
  };
  int x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resources ? c.resources : "default") + " x" + c.repeat);
    SetResources(c.resources);
    client = {};
    OpenView(kWidthPt, kHeightPt);
    // Each case clicks at a new spot, 20 px from the last.
    x += 20;
    ASSERT_TRUE(Xdo({"mousemove", "--window", W(), std::to_string(x), "30", "click", "--repeat",
                     c.repeat, "--delay", c.delayMs, "1"}));
    std::vector<int> counts;
    for (const RecordedEvent& press : client.Of(RecordedEvent::Press))
      counts.push_back(press.clickCount);
    EXPECT_EQ(counts, c.counts);
    view.reset();
  }
}

// X reports wheel notches as buttons 4 (up) and 5 (down). Each notch must become one wheel call of
// +1 or -1, and none may become a press or release.
TEST_F(X11ViewInput, WheelNotchesGiveUnitDeltasAndNoPresses) {
  OpenView(kWidthPt, kHeightPt);
  ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "30", "40", "click", "4", "click", "4", "click",
                   "5", "keydown", "shift", "click", "5", "keyup", "shift"}));
  const auto wheels = client.Of(RecordedEvent::Wheel);
  ASSERT_EQ(wheels.size(), 4u);
  EXPECT_FLOAT_EQ(wheels[0].delta, 1.f);
  EXPECT_FLOAT_EQ(wheels[1].delta, 1.f);
  EXPECT_FLOAT_EQ(wheels[2].delta, -1.f);
  EXPECT_FLOAT_EQ(wheels[3].delta, -1.f);
  EXPECT_FALSE(wheels[2].mods.shift);
  // Shift is held only for the fourth notch.
  EXPECT_TRUE(wheels[3].mods.shift);
  // At scale 1, window pixels and points are the same.
  EXPECT_FLOAT_EQ(wheels[0].x, 30.f);
  EXPECT_FLOAT_EQ(wheels[0].y, 40.f);
  EXPECT_TRUE(client.Of(RecordedEvent::Press).empty());
  EXPECT_TRUE(client.Of(RecordedEvent::Release).empty());
}

TEST_F(X11ViewInput, MovingOverAndOutOfTheWindow) {
  OpenView(kWidthPt, kHeightPt);
  // Two moves inside the window: the last report holds the second position, has no button flag,
  // and no leave is reported.
  ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "30", "40"}));
  ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "35", "42"}));
  const auto moves = client.Of(RecordedEvent::Moved);
  ASSERT_FALSE(moves.empty());
  EXPECT_FLOAT_EQ(moves.back().x, 35.f);
  EXPECT_FLOAT_EQ(moves.back().y, 42.f);
  EXPECT_FALSE(moves.back().mods.left);
  EXPECT_TRUE(client.Of(RecordedEvent::Left).empty());

  ASSERT_TRUE(Xdo({"mousemove", "1000", "900"})); // far outside, on the root window
  // Leaving is reported once, and with no button down it must not become a drag.
  EXPECT_EQ(client.Of(RecordedEvent::Left).size(), 1u);
  EXPECT_TRUE(client.Of(RecordedEvent::Drag).empty());
}

TEST_F(X11ViewInput, PinnedPointerReportsMovementFromThePinAndIsWarpedBack) {
  // Set before opening, so the client asks for the pointer to be pinned while a button is down.
  client.pinWhilePressed = true;
  OpenView(kWidthPt, kHeightPt);
  ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "100", "100", "mousedown", "1"}));
  // The pin's place on the screen; the pointer must be back there after every move.
  const ScreenPoint pin = PointerOnScreen();

  // Step by step: every step's movement is reported once, the warp back never.
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(Xdo({"mousemove_relative", "--", "0", "-8"}));
    // Settle lets the view handle the motion and its warp back. If the warp's own +8 were counted,
    // SumDy would fall back to 0 instead of reaching -8, -16 and -24.
    Settle(); // the warp's own motion
    EXPECT_EQ(PointerOnScreen(), pin) << "after step " << step;
    EXPECT_FLOAT_EQ(client.SumDy(), -8.f * step);
  }
  EXPECT_FLOAT_EQ(client.SumDx(), 0.f);
  // Drags report the pin's position, (100, 100) in window points, never where the pointer briefly
  // went.
  for (const RecordedEvent& drag : client.Of(RecordedEvent::Drag)) {
    EXPECT_FLOAT_EQ(drag.x, 100.f);
    EXPECT_FLOAT_EQ(drag.y, 100.f);
  }

  // Queued motions are merged into one drag, measured from the pin.
  client.events.clear();
  // The three moves are sent in one xdotool call, so they are queued before the view can warp
  // back. They merge into one drag of 0 + 5 + 0 = 5 across and 3 * -8 = -24 down.
  ASSERT_TRUE(Xdo({"mousemove_relative", "--", "0", "-8", "mousemove_relative", "--", "5", "-8",
                   "mousemove_relative", "--", "0", "-8"}));
  Settle();
  const auto drags = client.Of(RecordedEvent::Drag);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_FLOAT_EQ(drags[0].dx, 5.f);
  EXPECT_FLOAT_EQ(drags[0].dy, -24.f);
  EXPECT_EQ(PointerOnScreen(), pin);

  // Releasing the button leaves the pointer at the pin, not where the moves would have taken it.
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  EXPECT_EQ(PointerOnScreen(), pin);
  EXPECT_EQ(view->GetXErrorCount(), 0);
}

/** The pointer image the server shows now, as width, height and pixels. */
std::vector<unsigned long> CursorImage(Display* display) {
  // An empty vector when XFIXES gives no image. Otherwise width and height come first, then width
  // * height pixels, so two equal vectors mean the same size and the same pixels.
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return {};
  std::vector<unsigned long> pixels{image->width, image->height};
  pixels.insert(pixels.end(), image->pixels, image->pixels + image->width * image->height);
  XFree(image);
  return pixels;
}

// Pixels are ARGB with alpha in the top 8 bits. The image counts as invisible only if it has at
// least one pixel and every alpha is zero, so an empty result is not invisible.
bool Invisible(const std::vector<unsigned long>& cursor) {
  for (size_t i = 2; i < cursor.size(); ++i)
    if ((cursor[i] >> 24) & 0xff) return false;
  return cursor.size() > 2;
}

TEST_F(X11ViewInput, PointerShapesAndHiding) {
  int eventBase = 0, errorBase = 0;
  // Without XFIXES the pointer image cannot be read, so the test is skipped rather than failed.
  if (!XFixesQueryExtension(display, &eventBase, &errorBase))
    GTEST_SKIP() << "the X server has no XFIXES extension to read the pointer image with";
  OpenView(kWidthPt, kHeightPt);
  ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "50", "50"}));
  const auto arrow = CursorImage(display);
  EXPECT_EQ(view->GetPointerShape(), X11PointerShape::Arrow);
  EXPECT_FALSE(Invisible(arrow));

  view->SetPointerShape(X11PointerShape::SizeNWSE);
  Settle();
  const auto resize = CursorImage(display);
  EXPECT_EQ(view->GetPointerShape(), X11PointerShape::SizeNWSE);
  EXPECT_FALSE(Invisible(resize));
  // The resize shape must differ from the arrow in its pixels, not just in the shape the view
  // reports.
  EXPECT_NE(resize, arrow);

  view->HidePointerAndPin();
  Settle();
  EXPECT_TRUE(Invisible(CursorImage(display)));
  view->SetPointerShape(X11PointerShape::Arrow); // remembered while hidden
  Settle();
  EXPECT_TRUE(Invisible(CursorImage(display)));

  // Showing the pointer again gives the last shape set, the arrow, not the resize shape that was
  // current when it was hidden.
  view->ShowPointer();
  Settle();
  EXPECT_EQ(CursorImage(display), arrow);
  EXPECT_EQ(view->GetXErrorCount(), 0);
}

} // namespace
