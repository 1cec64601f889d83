// The X11 view's window: drawing, redraw timing, size, screen scale, embedding in a parent window
// and closing.

#include "X11ViewFixture.h" // first: gtest before Xlib's macros

#include <X11/Xutil.h>

namespace {

using iplug::igraphics::X11Rect;
using iplug::igraphics::X11View;
using iplug::igraphics::X11ViewOptions;
using velmtest::Rgb;
using velmtest::ScreenPoint;
using velmtest::X11RecordingClient;
using velmtest::X11ViewFixture;

// The client's size in points; in pixels it is this size times the screen scale.
constexpr int kWidthPt = 200;
constexpr int kHeightPt = 150;
// The recording client's two colours: its background and its marker rectangle.
constexpr Rgb kBackground{X11RecordingClient::kBackground};
constexpr Rgb kMarker{X11RecordingClient::kMarker};

class X11ViewWindow : public X11ViewFixture {
protected:
  /** Checks the marker's edges, pixel exact, and the background around it. */
  void ExpectMarkerDrawn(unsigned long window, float scale, Rgb marker) {
    const X11Rect m = X11RecordingClient::kMarkerArea;
    // Points become pixels by truncation. For a marker at x 10 that is 30 wide, scale 2 gives x0
    // 20 and x1 80, so pixels 20 and 79 must be marker while 19 and 80 must be background.
    const int x0 = static_cast<int>(m.x * scale), y0 = static_cast<int>(m.y * scale);
    const int x1 = static_cast<int>((m.x + m.w) * scale),
              y1 = static_cast<int>((m.y + m.h) * scale);
    EXPECT_EQ(PixelAt(window, x0, y0), marker);
    EXPECT_EQ(PixelAt(window, x1 - 1, y1 - 1), marker);
    // One pixel beyond each edge must be background, so a marker one pixel too large or shifted by
    // one pixel fails.
    EXPECT_EQ(PixelAt(window, x0 - 1, y0), kBackground);
    EXPECT_EQ(PixelAt(window, x0, y0 - 1), kBackground);
    EXPECT_EQ(PixelAt(window, x1, y1 - 1), kBackground);
    EXPECT_EQ(PixelAt(window, x1 - 1, y1), kBackground);
    // The window's origin must show background too.
    EXPECT_EQ(PixelAt(window, 0, 0), kBackground);
  }
};

TEST_F(X11ViewWindow, DrawsTheClientsPictureInPointsAtEachScreenScale) {
  // No resources gives scale 1 and Xft.dpi 192 gives 2; at scale 2 the 200 by 150 points become
  // 400 by 300 pixels.
  for (const auto& [resources, scale] :
       {std::pair<const char*, float>{nullptr, 1.f}, {"Xft.dpi: 192\n", 2.f}}) {
    SCOPED_TRACE(scale);
    SetResources(resources);
    client = {};
    OpenView(kWidthPt, kHeightPt);
    EXPECT_EQ(SizeOf(ViewWindow()), (ScreenPoint{static_cast<int>(kWidthPt * scale),
                                                 static_cast<int>(kHeightPt * scale)}));
    ExpectMarkerDrawn(ViewWindow(), scale, kMarker);
    // The last pixel column and row, 399 and 299 at scale 2, must be painted as well.
    const int right = static_cast<int>(kWidthPt * scale) - 1;
    const int bottom = static_cast<int>(kHeightPt * scale) - 1;
    EXPECT_EQ(PixelAt(ViewWindow(), right, bottom), kBackground);
    view.reset();
  }
}

TEST_F(X11ViewWindow, TicksDrawOnlyWhatIsDirty) {
  OpenView(kWidthPt, kHeightPt);
  // The first paint covers the client's whole width of 200 points.
  EXPECT_EQ(client.paintAreas.at(0).w, static_cast<float>(kWidthPt)); // first drawing: all
  // The counters are reset so that only the quiet second is counted.
  client.paints = 0;
  client.ticks = 0;
  client.idles = 0;
  const double startMs = view->NowMs();
  PumpFor(1000);
  const double elapsedMs = view->NowMs() - startMs;
  EXPECT_EQ(client.paints, 0) << "nothing was dirty";
  // At most one tick per period, plus one due just before the count began.
  EXPECT_GT(client.ticks, 0);
  // Tick and idle counts are bounded by the elapsed time over each period; the division truncates,
  // so the bound allows up to two more.
  EXPECT_LE(client.ticks, static_cast<int>(elapsedMs / X11View::kTickPeriodMs) + 2);
  EXPECT_GT(client.idles, 0);
  EXPECT_LE(client.idles, static_cast<int>(elapsedMs / X11View::kIdlePeriodMs) + 2);

  // A dirty marker: one paint of that area at the next tick, and the new colour on the window.
  constexpr Rgb kNewMarker{0x10c040};
  client.marker = kNewMarker.value;
  // Only the marker's area is dirty, so the next tick must paint that area alone.
  client.MarkDirty(X11RecordingClient::kMarkerArea);
  ASSERT_TRUE(PumpUntil([&] { return client.paints == 1; }));
  const X11Rect painted = client.paintAreas.back();
  EXPECT_FLOAT_EQ(painted.x, X11RecordingClient::kMarkerArea.x);
  EXPECT_FLOAT_EQ(painted.w, X11RecordingClient::kMarkerArea.w);
  // A further 100 ms with nothing dirty must bring no second paint.
  PumpFor(100);
  EXPECT_EQ(client.paints, 1);
  // Sync lets the server finish drawing before its pixels are read.
  view->Sync();
  ExpectMarkerDrawn(ViewWindow(), 1.f, kNewMarker);
}

TEST_F(X11ViewWindow, ResizeSetsTheWindowSizeInPointsAndRedrawsAll) {
  for (const auto& [resources, scale] :
       {std::pair<const char*, float>{nullptr, 1.f}, {"Xft.dpi: 192\n", 2.f}}) {
    SCOPED_TRACE(scale);
    SetResources(resources);
    client = {};
    OpenView(kWidthPt, kHeightPt);
    // Resize takes points: 300 by 250 becomes 600 by 500 pixels at scale 2.
    view->Resize(300, 250);
    view->Sync();
    EXPECT_EQ(SizeOf(ViewWindow()),
              (ScreenPoint{static_cast<int>(300 * scale), static_cast<int>(250 * scale)}));
    EXPECT_EQ(view->GetWidthPt(), 300);
    EXPECT_EQ(view->GetHeightPt(), 250);
    // The second paint, after the opening one, must cover the whole new size in points.
    ASSERT_TRUE(PumpUntil([&] { return client.paints == 2; }));
    EXPECT_FLOAT_EQ(client.paintAreas.back().w, 300.f);
    EXPECT_FLOAT_EQ(client.paintAreas.back().h, 250.f);
    view->Sync();
    EXPECT_EQ(
        PixelAt(ViewWindow(), static_cast<int>(300 * scale) - 1, static_cast<int>(250 * scale) - 1),
        kBackground);
    view.reset();
  }
}

TEST_F(X11ViewWindow, ScreenScaleFollowsTheCurrentResourceManager) {
  struct Case {
    const char* resources; // null: property removed
    float scale;
  };
  // Each change to the resources must report the new scale once: 192 dpi gives 2, 144 gives 1.5,
  // and removing the property gives 1.
  const Case cases[] = {{"Xft.dpi: 192\n", 2.f}, {"Xft.dpi: 144\n", 1.5f}, {nullptr, 1.f}};
  OpenView(kWidthPt, kHeightPt); // opened with no resources: scale 1
  ASSERT_FLOAT_EQ(view->GetScreenScale(), 1.f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const size_t before = client.screenScales.size();
    const int paintsBefore = client.paints;
    // Changed while the view is open, so the view must follow the change itself instead of reading
    // it only at open.
    SetResources(c.resources);
    ASSERT_TRUE(PumpUntil([&] { return client.screenScales.size() > before; }));
    EXPECT_FLOAT_EQ(client.screenScales.back(), c.scale);
    EXPECT_FLOAT_EQ(view->GetScreenScale(), c.scale);
    view->Sync();
    // The window keeps its size in points, so its pixels follow the scale: 200 by 150 points at
    // 1.5 is 300 by 225.
    EXPECT_EQ(SizeOf(ViewWindow()), (ScreenPoint{static_cast<int>(kWidthPt * c.scale),
                                                 static_cast<int>(kHeightPt * c.scale)}));
    // A repaint must follow, drawing the marker at the new scale.
    ASSERT_TRUE(PumpUntil([&] { return client.paints > paintsBefore; }));
    view->Sync();
    ExpectMarkerDrawn(ViewWindow(), c.scale, kMarker);
  }
  // A change that leaves Xft.dpi alone is no scale change.
  SetResources("Xcursor.size: 32\n");
  PumpFor(50);
  // One report per case and no more after the last change.
  EXPECT_EQ(client.screenScales.size(), std::size(cases));
}

TEST_F(X11ViewWindow, OpensInsideAHostsParentWindowOfAnyVisual) {
  struct Case {
    const char* name;
    int depth;
  };
  // The parents have depths 24 and 32, both TrueColor. A window with a depth other than its
  // parent's needs its own colormap and border pixel, or X reports BadMatch; this is why
  // CWColormap and CWBorderPixel are set.
  for (const Case& c : {Case{"default visual", 24}, Case{"32-bit visual", 32}}) {
    SCOPED_TRACE(c.name);
    XVisualInfo info{};
    ASSERT_TRUE(XMatchVisualInfo(display, DefaultScreen(display), c.depth, TrueColor, &info));
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, info.visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    const Window parent =
        XCreateWindow(display, root, 50, 60, 400, 300, 0, info.depth, InputOutput, info.visual,
                      CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(display, parent);
    // XSync makes the parent exist on the server before the view refers to it from its own
    // connection.
    XSync(display, False);

    client = {};
    OpenView(kWidthPt, kHeightPt, parent);
    Window rootReturn = None, parentReturn = None, *children = nullptr;
    unsigned count = 0;
    // The server must report the host's window as the parent of the view's window.
    XQueryTree(display, ViewWindow(), &rootReturn, &parentReturn, &children, &count);
    if (children) XFree(children);
    EXPECT_EQ(parentReturn, parent);
    EXPECT_EQ(SizeOf(ViewWindow()), (ScreenPoint{kWidthPt, kHeightPt}));
    ExpectMarkerDrawn(parent, 1.f, kMarker); // the child sits at the parent's top left

    // Clicks reach the embedded window; at scale 1, pixel 40 arrives as point 40.
    ASSERT_TRUE(Xdo({"mousemove", "--window", W(), "40", "30", "click", "1"}));
    ASSERT_EQ(client.Of(velmtest::RecordedEvent::Press).size(), 1u);
    EXPECT_FLOAT_EQ(client.Of(velmtest::RecordedEvent::Press)[0].x, 40.f);
    EXPECT_EQ(view->GetXErrorCount(), 0);

    view.reset(); // takes its window out of the parent
    XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count);
    if (children) XFree(children);
    // With the view gone, the parent has no children left.
    EXPECT_EQ(count, 0u);
    XDestroyWindow(display, parent);
    XFreeColormap(display, attributes.colormap);
    XSync(display, False);
    // No X errors arrived on the test's own connection during the whole case.
    EXPECT_EQ(trap->Count(), 0);
  }
}

TEST_F(X11ViewWindow, FollowsEverySizeAHostSetsAndShowsItsBackgroundBesideTheClient) {
  constexpr uint32_t kStale = 0xff00ff;  // what the parent shows: must never show through
  constexpr uint32_t kViewBg = 0x1f2024; // the view's background
  const Window parent =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 500, 400, 0, 0, kStale);
  XMapWindow(display, parent);
  XSync(display, False);
  // Set before OpenView, so the view opens with this background.
  viewBackground = kViewBg;
  OpenView(kWidthPt, kHeightPt, parent);

  struct Step {
    int widthPx, heightPx;
  };
  // The host sizes are both larger and smaller than the client's 200 by 150; 150 by 100 cuts into
  // the client's area, while 400 by 380 leaves room beside and below it.
  for (const Step& host : {Step{300, 250}, Step{150, 100}, Step{400, 380}}) {
    SCOPED_TRACE(std::to_string(host.widthPx) + " x " + std::to_string(host.heightPx));
    const int paintsBefore = client.paints;
    // The host resizes the view's window directly, not through the view.
    XResizeWindow(display, ViewWindow(), host.widthPx, host.heightPx);
    XSync(display, False);
    if (host.widthPx > kWidthPt) { // before the view has handled anything: the server's fill
      EXPECT_EQ(PixelAt(ViewWindow(), host.widthPx - 1, 0), Rgb{kViewBg});
    }
    ASSERT_TRUE(PumpUntil([&] { return client.paints > paintsBefore; }));
    view->Sync();
    // The client draws its own size at the top left, whatever the window's size.
    EXPECT_FLOAT_EQ(client.paintAreas.back().w, std::min<float>(kWidthPt, host.widthPx));
    // The view keeps the client's size in points; only the window follows the host.
    EXPECT_EQ(view->GetWidthPt(), kWidthPt);
    const std::vector<Rgb> pixels = PixelsOf(ViewWindow());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(host.widthPx * host.heightPx));
    int wrong = 0;
    for (int y = 0; y < host.heightPx; ++y)
      for (int x = 0; x < host.widthPx; ++x) {
        const Rgb p = pixels[static_cast<size_t>(y * host.widthPx + x)];
        // Inside the client's 200 by 150, only the client's two colours may appear. Outside it,
        // only the view's background may appear, never kStale.
        const bool client = x < kWidthPt && y < kHeightPt;
        wrong += client ? (p != kBackground && p != kMarker) : p != Rgb{kViewBg};
      }
    EXPECT_EQ(wrong, 0) << "pixels neither the client's nor the background";
  }
  view->Resize(kWidthPt + 10, kHeightPt + 10); // the client's own size wins again
  view->Sync();
  EXPECT_EQ(SizeOf(ViewWindow()), (ScreenPoint{kWidthPt + 10, kHeightPt + 10}));
  EXPECT_EQ(view->GetXErrorCount(), 0);
  view.reset();
  XDestroyWindow(display, parent);
}

TEST_F(X11ViewWindow, AParentDestroyedFirstClosesTheViewWithoutErrors) {
  const Window parent =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 300, 0, 0, 0);
  XMapWindow(display, parent);
  XSync(display, False);
  OpenView(kWidthPt, kHeightPt, parent);
  // Destroying the parent takes the view's window with it.
  XDestroyWindow(display, parent);
  XSync(display, False);
  ASSERT_TRUE(PumpUntil([&] { return !view->IsOpen(); }));
  EXPECT_EQ(client.closes, 1);
  // Once the view is closed, Pump returns false.
  EXPECT_FALSE(view->Pump(10));
  view->Resize(300, 300);    // no window left to resize: ignored
  view->HidePointerAndPin(); // likewise
  EXPECT_EQ(view->GetXErrorCount(), 0);
}

TEST_F(X11ViewWindow, AnUnknownParentIsRefused) {
  X11ViewOptions options;
  options.widthPt = kWidthPt;
  options.heightPt = kHeightPt;
  options.parentWindow = 0x7ffff0; // no window of that id
  options.displayName = server->DisplayName();
  std::string error;
  // Open refuses, returns null and explains why in error.
  EXPECT_EQ(X11View::Open(client, options, error), nullptr);
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

  options.parentWindow = 0;
  options.displayName = ":9999"; // no server there
  EXPECT_EQ(X11View::Open(client, options, error), nullptr);
  // Also null when no display can be opened, with the reason in error.
  EXPECT_NE(error.find("cannot open X display"), std::string::npos) << error;
}

TEST_F(X11ViewWindow, TheWindowManagersCloseRequestEndsTheLoopAndTheWindowGoesWithTheView) {
  OpenView(kWidthPt, kHeightPt);
  const Window window = ViewWindow();
  int ticksAtClose = -1;
  // On the third tick the test sends the window manager's close message, WM_PROTOCOLS carrying
  // WM_DELETE_WINDOW. With an empty event mask, X delivers it to the client that created the
  // window, which is the view's connection.
  client.onTick = [&] {
    if (client.ticks == 3) {
      XEvent close{};
      close.xclient.type = ClientMessage;
      close.xclient.window = window;
      close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
      close.xclient.format = 32;
      close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
      XSendEvent(display, window, False, NoEventMask, &close);
      XFlush(display);
      ticksAtClose = client.ticks;
    }
  };
  view->Run(); // returns once the close request arrives
  EXPECT_EQ(client.closes, 1);
  // Shows that the message went out at tick 3 and that Run had not returned before then.
  EXPECT_EQ(ticksAtClose, 3);
  EXPECT_FALSE(view->IsOpen());

  view.reset();
  XWindowAttributes attributes{};
  // After the view is destroyed, its window id no longer exists on the server, so the attribute
  // query fails.
  EXPECT_FALSE(XGetWindowAttributes(display, window, &attributes))
      << "the window outlived the view";
}

TEST_F(X11ViewWindow, QuitStopsRun) {
  OpenView(kWidthPt, kHeightPt);
  client.onTick = [&] {
    // Quit is called from inside a tick, so Run returns after that tick with no further tick.
    if (client.ticks == 5) view->Quit();
  };
  view->Run();
  EXPECT_EQ(client.ticks, 5);
  // Quit only stops Run; the view stays open and can still be pumped.
  EXPECT_TRUE(view->IsOpen());
  EXPECT_TRUE(view->Pump(0)); // still usable
}

} // namespace
