// velm editor in a real window on a private Xvfb, end to end: velm runs as its own process, opens
// a window of its own and hands it to the module as the parent of the editor. Real pointer input
// (xdotool) edits a parameter, which velm reports on stdout and saves; the grip resizes velm's
// window through the container; the window shows what the editor draws.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChunkCodec.h"
#include "ExpectedDescription.h"
#include "Subprocess.h"
#include "ViewHost.h"
#include "ViewProcess.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velmtest {
namespace {

using Clock = std::chrono::steady_clock;
using Size = std::pair<int, int>;

constexpr int kWaitMs = 5000; // ceiling for anything awaited; normally far less
constexpr const char* kTitle = "VELM";

/** Polls `done` every few milliseconds until it holds or kWaitMs pass. */
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class ViewWindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (!server->Running()) GTEST_SKIP() << "no X server: " << server->Error();
    setenv("DISPLAY", server->DisplayName().c_str(), 1);
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Xdo({"mousemove", "1270", "1010"}); // away from where any editor opens
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
  }

  /** Starts velm editor with `args` and waits until its window is shown. */
  void StartVelm(const std::vector<std::string>& args) {
    std::vector<std::string> all{"editor"};
    all.insert(all.end(), args.begin(), args.end());
    velm = std::make_unique<ViewProcess>(VELM_TOOL_PATH, all);
    ASSERT_TRUE(velm->Started());
    ASSERT_TRUE(WaitUntil([this] { return (window = FindShownWindow()) != 0; })) << velm->Errors();
  }

  /** The top-level window titled VELM once it is mapped, else 0. */
  Window FindShownWindow() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
      return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a{};
      if (XFetchName(display, children[i], &name) && name && std::string(name) == kTitle &&
          XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
  }

  Size SizeOf(Window w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(display, w, &a);
    return {a.width, a.height};
  }

  bool WaitForSize(const Size& size) {
    return WaitUntil([&] { return SizeOf(window) == size; });
  }

  void Xdo(const std::vector<std::string>& args) {
    std::string error;
    ASSERT_TRUE(server->Xdotool(args, error)) << error;
  }
  std::string W() const { return std::to_string(window); }

  /** What a window manager sends when the user clicks the close button. */
  void AskToClose() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }

  /** Pixels of the window's top `rows` rows that differ from `reference` in colour. */
  int DifferingPixels(const ViewPicture& reference, int rows) const {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(reference.Width()),
                              static_cast<unsigned>(rows), AllPlanes, ZPixmap);
    if (!image) return -1;
    int differing = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < reference.Width(); ++x)
        if ((XGetPixel(image, x, y) & 0xFFFFFF) != (reference.At(x, y) & 0xFFFFFF)) ++differing;
    XDestroyImage(image);
    return differing;
  }

  static std::unique_ptr<XvfbServer> server;
  Display* display = nullptr; // the test's own connection
  std::unique_ptr<ViewProcess> velm;
  Window window = 0;
  TempDir dir;
};

std::unique_ptr<XvfbServer> ViewWindowTest::server;

TEST_F(ViewWindowTest, KnobDragIsReportedAndSavedWhenTheWindowCloses) {
  const std::string state = dir / "state";
  StartVelm({"--save-state", state});
  // The editor is a child of velm's window, filling it.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(display, window, &root, &parent, &children, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(SizeOf(children[0]), Size(240, 657));
  XFree(children);

  Xdo({"mousemove", "--window", W(), "145", "99", "mousedown", "1"}); // the Amount knob's centre
  Xdo({"mousemove_relative", "--", "0", "-12"});
  Xdo({"mousemove_relative", "--", "0", "-12"});
  Xdo({"mouseup", "1"});
  EXPECT_TRUE(velm->WaitForLine("1 0.100000 1.00", kWaitMs))
      << testing::PrintToString(velm->Lines());

  AskToClose();
  EXPECT_EQ(velm->Wait(kWaitMs), 0) << velm->Errors();
  std::ifstream in(state, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), static_cast<size_t>(hostkit::expected::kChunkBytes));
  EXPECT_EQ(hostkit::ChunkValue(bytes, kAmount), 1.0);
}

TEST_F(ViewWindowTest, GripResizesVelmsWindowAndDoubleClickResetsIt) {
  StartVelm({});
  EXPECT_EQ(SizeOf(window), Size(240, 657));
  Xdo({"mousemove", "--window", W(), "230", "647", "mousedown", "1"});
  Xdo({"mousemove", "--window", W(), "345", "971"});
  Xdo({"mouseup", "1"});
  EXPECT_TRUE(WaitForSize({360, 985})) << SizeOf(window).first << " x " << SizeOf(window).second;

  Xdo({"mousemove", "--window", W(), "350", "975", "click", "--repeat", "2", "--delay", "50", "1"});
  EXPECT_TRUE(WaitForSize({240, 657})) << SizeOf(window).first << " x " << SizeOf(window).second;

  AskToClose();
  EXPECT_EQ(velm->Wait(kWaitMs), 0) << velm->Errors();
  EXPECT_TRUE(velm->Lines().empty()); // resizing changes no parameter
}

TEST_F(ViewWindowTest, WindowShowsWhatTheEditorDrawsAtDrawScalesOneAndTwo) {
  hostkit::ModuleConnection& module = BuiltModule();
  for (const float scale : {1.f, 2.f}) {
    SCOPED_TRACE(scale);
    // The reference: the same module headless, with Amount at 5 (normalized 0.5) as velm sets it.
    ViewHost reference(module);
    ASSERT_EQ(reference.instance.Set("1", 0.5), AAX_SUCCESS);
    AAX_IHeadlessView* view = reference.OpenHeadless(scale);
    ASSERT_NE(view, nullptr);
    const ViewPicture picture(*view);
    const auto [knobX, knobY] = ControlCentre(*view, "1");
    ASSERT_NE(picture.At(static_cast<int>(knobX), static_cast<int>(knobY)), picture.At(2, 2));

    StartVelm({"--scale", scale == 1.f ? "1" : "2", "--amount", "5"});
    ASSERT_TRUE(WaitForSize({picture.Width(), picture.Height()}));
    // A window taller than the screen can be read only as far as the screen reaches.
    const int rows = std::min(picture.Height(), DisplayHeight(display, DefaultScreen(display)));
    int differing = -1;
    WaitUntil([&] { return (differing = DifferingPixels(picture, rows)) == 0; });
    EXPECT_EQ(differing, 0);

    AskToClose();
    EXPECT_EQ(velm->Wait(kWaitMs), 0) << velm->Errors();
  }
}

} // namespace
} // namespace velmtest
