/*
 * A test fixture around a private Xvfb server. SetUp starts the server and opens the test's own
 * display connection with an error trap, OpenView opens the view under test with the recording
 * client, and TearDown undoes these in reverse order. Input goes through xdotool on that server,
 * after which Settle or the Pump helpers let the view handle what followed. Pixel, pointer and
 * size queries go through the test's connection, not the view's.
 */
#include "X11ViewFixture.h"

#include "X11Pixels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace velmtest {

using iplug::igraphics::X11ErrorTrap;
using iplug::igraphics::X11View;
using iplug::igraphics::X11ViewOptions;

void X11ViewFixture::SetUp() {
  // Without Xvfb the test is skipped instead of failing.
  if (FindOnPath("Xvfb").empty())
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): X11 window tests skipped";
  server = std::make_unique<XvfbServer>();
  // A fatal failure here stops SetUp, and gtest then does not run the test body.
  ASSERT_TRUE(server->Running()) << server->Error();
  display = XOpenDisplay(server->DisplayName().c_str());
  ASSERT_NE(display, nullptr) << "cannot connect to " << server->DisplayName();
  trap = std::make_unique<X11ErrorTrap>(display);
}

void X11ViewFixture::TearDown() {
  // The view goes first, while its server still runs; syncing makes the server handle the test
  // connection's pending requests before it is closed, and the server is stopped last.
  view.reset();
  if (display) {
    XSync(display, False);
    XCloseDisplay(display);
  }
  trap.reset();
  server.reset();
}

void X11ViewFixture::SetResources(const char* resources) {
  const Window root = DefaultRootWindow(display);
  // Format 8 with the string's length, without its terminating zero.
  if (resources)
    XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources),
                    static_cast<int>(std::string(resources).size()));
  else
    XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
  // XSync returns once the server has handled the change, so a view opened next sees the new
  // resources.
  XSync(display, False);
}

void X11ViewFixture::OpenView(int widthPt, int heightPt, unsigned long parent) {
  X11ViewOptions options;
  options.widthPt = widthPt;
  options.heightPt = heightPt;
  options.parentWindow = parent;
  options.title = "X11 view test";
  options.displayName = server->DisplayName();
  options.backgroundRgb = viewBackground;
  std::string error;
  view = X11View::Open(client, options, error);
  ASSERT_NE(view, nullptr) << error;
  // services is set only after the view opened, so knob pinning cannot happen before this.
  client.services = view.get();
  // Waiting for the first paint means the window exists and shows something before a test reads
  // pixels.
  ASSERT_TRUE(PumpUntil([&] { return client.paints > 0; })) << "the view never drew";
  view->Sync();
}

bool X11ViewFixture::Xdo(const std::vector<std::string>& args) {
  std::string error;
  const bool ran = server->Xdotool(args, error);
  EXPECT_TRUE(ran) << error;
  // Settling after xdotool lets the view handle the input it caused before the test checks the
  // client.
  Settle();
  return ran;
}

void X11ViewFixture::Settle() {
  // Syncing before and after one pump lets the view handle events already at the server and have
  // the requests they caused done.
  view->Sync();
  view->Pump(0);
  view->Sync();
}

void X11ViewFixture::PumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end)
    view->Pump(5);
}

ScreenPoint X11ViewFixture::PointerOnScreen() const {
  Window rootReturn = None, child = None;
  ScreenPoint at, inWindow;
  unsigned mask = 0;
  // Only the root coordinates are returned; the other results are required by the call and
  // ignored.
  XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &child, &at.x, &at.y, &inWindow.x,
                &inWindow.y, &mask);
  return at;
}

Rgb X11ViewFixture::PixelAt(unsigned long window, int x, int y) const {
  const std::vector<uint32_t> pixel = ReadWindowPixels(display, window, x, y, 1, 1);
  // A failed read gives 0xffffffff, which no 0xRRGGBB colour can equal, so a failure never passes
  // as a colour.
  return pixel.empty() ? Rgb{0xffffffff} : Rgb{pixel[0]};
}

std::vector<Rgb> X11ViewFixture::PixelsOf(unsigned long window) const {
  std::vector<Rgb> colours;
  for (const uint32_t rgb : ReadWindowPixels(display, window))
    colours.push_back({rgb});
  return colours;
}

ScreenPoint X11ViewFixture::SizeOf(unsigned long window) const {
  XWindowAttributes attributes{};
  // If the attributes cannot be read, the zeroed struct gives (0, 0).
  XGetWindowAttributes(display, window, &attributes);
  return {attributes.width, attributes.height};
}

} // namespace velmtest
