// VELM.clap's editor in our own CLAP host on a private X server: embedded in the host's parent
// window, pumped only by the host's timer and descriptor watch, sized and resized by the host in
// the layout's proportions, its corner grip asking the host for a new size, and a drag on a knob
// reaching the host as gesture-begin, value and gesture-end events through flush.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ClapTestHost.h"
#include "Subprocess.h"
#include "XvfbServer.h"

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>

namespace {

using claphost::ClapInstance;
using claphost::ClapLibrary;
using claphost::EventList;

constexpr char kStereoId[] = "example.orvalen.velm.stereo";
constexpr uint32_t kEditorWidth = 240, kEditorHeight = 657;
constexpr clap_id kAmountId = 1;
// Amount's knob in editor units: top left (115, 69), 60 tall.
constexpr int kKnobX = 145, kKnobY = 99;

class ClapEditor : public ::testing::Test {
protected:
  void SetUp() override {
    if (!xvfb.Running()) GTEST_SKIP() << "no X server: " << xvfb.Error();
    setenv("DISPLAY", xvfb.DisplayName().c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    ASSERT_TRUE(library.Ok()) << library.Error();
    plug = std::make_unique<ClapInstance>(library, kStereoId);
    ASSERT_TRUE(plug->Ok());
    gui = plug->Extension<clap_plugin_gui>(CLAP_EXT_GUI);
    ASSERT_NE(gui, nullptr);
    display = XOpenDisplay(xvfb.DisplayName().c_str());
    ASSERT_NE(display, nullptr);
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 1400, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
  }

  void TearDown() override {
    if (plug) {
      if (gui) gui->destroy(plug->Plugin());
      EXPECT_TRUE(plug->Timers().empty()); // destroy unregisters what the editor registered
      EXPECT_TRUE(plug->Fds().empty());
      for (const std::string& line : plug->Violations())
        ADD_FAILURE() << line;
      plug.reset();
    }
    if (display) XCloseDisplay(display);
  }

  void Open() {
    ASSERT_TRUE(gui->create(plug->Plugin(), CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(gui->set_scale(plug->Plugin(), 1.0));
    clap_window window{CLAP_WINDOW_API_X11, {}};
    window.x11 = parent;
    ASSERT_TRUE(gui->set_parent(plug->Plugin(), &window));
    ASSERT_TRUE(gui->show(plug->Plugin()));
  }

  /** The host's loop for about `ms` milliseconds: timers and the descriptor watch. */
  void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      plug->RunHostLoopOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  /** The editor's window: the parent's one child. */
  Window EditorWindow() {
    Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &n) && n == 1) found = children[0];
    if (children) XFree(children);
    return found;
  }

  std::pair<uint32_t, uint32_t> Size() {
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(gui->get_size(plug->Plugin(), &w, &h));
    return {w, h};
  }

  velmtest::XvfbServer xvfb;
  velmtest::TempDir cache;
  ClapLibrary library{VELM_CLAP_FILE};
  std::unique_ptr<ClapInstance> plug;
  const clap_plugin_gui* gui = nullptr;
  Display* display = nullptr;
  Window parent = 0;
};

} // namespace

TEST_F(ClapEditor, EmbedsInTheParentDrivenByTheHostsTimerAndWatch) {
  EXPECT_TRUE(gui->is_api_supported(plug->Plugin(), CLAP_WINDOW_API_X11, false));
  EXPECT_FALSE(gui->is_api_supported(plug->Plugin(), CLAP_WINDOW_API_X11, true));
  EXPECT_FALSE(gui->is_api_supported(plug->Plugin(), "cocoa", false));
  Open();
  EXPECT_EQ(plug->Timers().size(), 1u);
  EXPECT_EQ(plug->Fds().size(), 1u);
  Pump(100);
  const Window editor = EditorWindow();
  ASSERT_NE(editor, 0u);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, editor, &attributes));
  EXPECT_EQ(Size(), std::make_pair(kEditorWidth, kEditorHeight));
  EXPECT_EQ(static_cast<uint32_t>(attributes.width), kEditorWidth);
  // The skin came out of the plug-in file into the cache folder.
  const velmtest::ProcessResult list =
      velmtest::RunProcess("/usr/bin/find", {cache.Path(), "-name", "SKNOB@2x.png"});
  EXPECT_NE(list.out.find("SKNOB@2x.png"), std::string::npos) << list.out;
}

TEST_F(ClapEditor, TheHostResizesInTheLayoutsProportions) {
  Open();
  clap_gui_resize_hints hints{};
  ASSERT_TRUE(gui->can_resize(plug->Plugin()));
  ASSERT_TRUE(gui->get_resize_hints(plug->Plugin(), &hints));
  EXPECT_TRUE(hints.preserve_aspect_ratio);
  EXPECT_EQ(hints.aspect_ratio_width * kEditorHeight, hints.aspect_ratio_height * kEditorWidth);

  uint32_t w = 3 * kEditorWidth, h = kEditorHeight; // too wide: the height decides
  ASSERT_TRUE(gui->adjust_size(plug->Plugin(), &w, &h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(kEditorWidth, kEditorHeight));
  w = 10 * kEditorWidth, h = 10 * kEditorHeight; // beyond the largest scale, 2
  ASSERT_TRUE(gui->adjust_size(plug->Plugin(), &w, &h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2 * kEditorWidth, 2 * kEditorHeight));

  // A host adjusts a size, then sets it: the editor's window takes that size (its points are
  // whole, so a side may come out a pixel short), and reports the size it has.
  w = 3 * kEditorWidth / 2, h = 3 * kEditorHeight / 2;
  ASSERT_TRUE(gui->adjust_size(plug->Plugin(), &w, &h));
  ASSERT_TRUE(gui->set_size(plug->Plugin(), w, h));
  Pump(100);
  const auto [width, height] = Size();
  EXPECT_NEAR(width, w, 1.0);
  EXPECT_NEAR(height, h, 1.0);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, EditorWindow(), &attributes));
  EXPECT_EQ(static_cast<uint32_t>(attributes.width), width);
  EXPECT_EQ(static_cast<uint32_t>(attributes.height), height);
  ASSERT_TRUE(gui->set_size(plug->Plugin(), 2 * kEditorWidth, 2 * kEditorHeight));
  EXPECT_EQ(Size(), std::make_pair(2 * kEditorWidth, 2 * kEditorHeight));
  EXPECT_TRUE(plug->ResizeRequests().empty()); // the host's own size is not asked back
}

TEST_F(ClapEditor, TheCornerGripAsksTheHostForTheNewSize) {
  Open();
  Pump(100);
  std::string error;
  ASSERT_TRUE(xvfb.Xdotool({"mousemove", std::to_string(kEditorWidth - 5),
                            std::to_string(kEditorHeight - 5), "mousedown", "1"},
                           error))
      << error;
  Pump(100);
  ASSERT_TRUE(xvfb.Xdotool(
      {"mousemove", std::to_string(kEditorWidth + 40), std::to_string(kEditorHeight + 100)}, error))
      << error;
  Pump(100);
  ASSERT_TRUE(xvfb.Xdotool({"mouseup", "1"}, error)) << error;
  Pump(100);
  ASSERT_FALSE(plug->ResizeRequests().empty());
  const auto [width, height] = plug->ResizeRequests().back();
  EXPECT_GT(width, kEditorWidth);
  EXPECT_GT(height, kEditorHeight);
  EXPECT_EQ(Size(), plug->ResizeRequests().back());
}

TEST_F(ClapEditor, ADragReachesTheHostAsAGestureThroughFlush) {
  Open();
  Pump(100);
  const int flushesBefore = plug->FlushRequests();
  std::string error;
  ASSERT_TRUE(xvfb.Xdotool(
      {"mousemove", std::to_string(kKnobX), std::to_string(kKnobY), "mousedown", "1"}, error))
      << error;
  Pump(100);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(xvfb.Xdotool({"mousemove_relative", "--", "0", "-10"}, error)) << error;
    Pump(60);
  }
  ASSERT_TRUE(xvfb.Xdotool({"mouseup", "1"}, error)) << error;
  Pump(100);

  // Not processing: the plug-in asked for a flush, and flush hands the events over.
  EXPECT_GT(plug->FlushRequests(), flushesBefore);
  EventList none, out;
  plug->Flush(none, out);
  ASSERT_GE(out.Size(), 3u);
  EXPECT_EQ(out.At(0).type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(out.At(out.Size() - 1).type, CLAP_EVENT_PARAM_GESTURE_END);
  double last = -1;
  for (size_t i = 0; i < out.Size(); ++i) {
    const clap_event_header& event = out.At(i);
    if (event.type == CLAP_EVENT_PARAM_VALUE) {
      const auto& value = reinterpret_cast<const clap_event_param_value&>(event);
      EXPECT_EQ(value.param_id, kAmountId);
      last = value.value;
    } else {
      EXPECT_EQ(reinterpret_cast<const clap_event_param_gesture&>(event).param_id, kAmountId);
    }
  }
  EXPECT_DOUBLE_EQ(last, 1.25); // 30 units up: 30 / 60 / 4 of the range 0..10
  EXPECT_DOUBLE_EQ(plug->ParamValue(kAmountId), last);
}
