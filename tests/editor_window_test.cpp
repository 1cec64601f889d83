// The editor in a real X11 window on a private Xvfb, driven by real pointer input: a knob drag
// reaches the host as one gesture, and the corner resizer scales the window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "EditorRig.h"
#include "VELMParams.h"
#include "XvfbServer.h"
#include "platform/X11PlatformView.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;
using Clock = std::chrono::steady_clock;

class EditorWindowTest : public ::testing::Test {
protected:
  // Upper bound, in milliseconds, for every PumpUntil.
  static constexpr int kWaitMs = 3000;

  // Skips when Xvfb did not start. DISPLAY sends the X11 view to the private server. The wait for
  // the first redraw means pointer input only starts once the editor has drawn.
  void SetUp() override {
    if (!server.Running()) GTEST_SKIP() << "no X server: " << server.Error();
    setenv("DISPLAY", server.DisplayName().c_str(), 1);
    RegisterBuiltArtBundle(fs::path(dir.Path()));
    plug.SetMakeViewFunc([this](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
      return X11PlatformView::Open(ui, 0, "VELM test", error);
    });
    plug.OpenWindow(nullptr);
    view = dynamic_cast<X11PlatformView*>(plug.GetUI()->GetPlatformView());
    ASSERT_NE(view, nullptr) << error;
    PumpUntil([this] { return plug.GetUI()->NRedraws() > 0; });
  }
  void TearDown() override { plug.CloseWindow(); }

  // Runs the window's loop until `done` holds or the wait runs out.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::milliseconds(kWaitMs);
    // done() is checked once more after the loop, so a condition that becomes true during the last
    // pump still counts.
    while (!done() && Clock::now() < end)
      view->GetX11View().Pump(10);
    return done();
  }
  // Runs xdotool against the private server, then syncs the view's connection before the test goes
  // on.
  void Xdo(const std::vector<std::string>& args) {
    std::string xdoError;
    ASSERT_TRUE(server.Xdotool(args, xdoError)) << xdoError;
    view->GetX11View().Sync();
  }
  // The window ID in decimal, for xdotool's --window option.
  std::string W() const { return std::to_string(view->GetX11View().GetWindowId()); }

  XvfbServer server;
  TempDir dir;
  RecordingPlug plug;
  X11PlatformView* view = nullptr;
  std::string error;
};

// Pressing at (145, 99) must hit the Amount control, which is parameter 0 in the log. Two upward
// moves of 12 add up to 24, the same drag that gives 1.0 in the snapshot test. The log has to
// start with "touch 0" and end with "release 0".
TEST_F(EditorWindowTest, KnobDragIsOneGestureWithThePointerPinned) {
  Xdo({"mousemove", "--window", W(), "145", "99", "mousedown", "1"});
  ASSERT_TRUE(PumpUntil([this] { return !plug.log.empty(); }));
  Xdo({"mousemove_relative", "--", "0", "-12"});
  Xdo({"mousemove_relative", "--", "0", "-12"});
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(PumpUntil([this] { return plug.log.back() == "release 0"; }));
  EXPECT_EQ(plug.log.front(), "touch 0");
  EXPECT_DOUBLE_EQ(plug.GetParam(kAmount)->Value(), 1.0);
}

TEST_F(EditorWindowTest, CornerResizerScalesTheWindow) {
  // The press lands 10 points inside the bottom-right corner of the 240 by 657 window. The release
  // at (345, 971) is about 1.5 times that, which gives 360 by 985, a draw scale of 1.5 and an
  // editor width of 360.
  Xdo({"mousemove", "--window", W(), "230", "647", "mousedown", "1"});
  Xdo({"mousemove", "--window", W(), "345", "971"});
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(PumpUntil([this] { return view->GetX11View().GetWidthPt() == 360; }));
  EXPECT_FLOAT_EQ(plug.GetUI()->GetDrawScale(), 1.5f);
  EXPECT_EQ(view->GetX11View().GetHeightPt(), 985);
  EXPECT_EQ(plug.GetEditorWidth(), 360);
}

} // namespace
} // namespace velmtest
