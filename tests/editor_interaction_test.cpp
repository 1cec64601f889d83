// Pointer interaction on the editor VELM lays out: press targets, the gesture reported to the
// host, knob drags with gearing, fine adjustment and overshoot, the wheel, the switch,
// double-clicks, right-clicks, presses the host takes, pointer-over and the corner resizer.

#include <gtest/gtest.h>

#include "EditorRig.h"
#include "VELMParams.h"
#include "controls/IBKnobControl.h"
#include "controls/ICornerResizerControl.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;
using Log = std::vector<std::string>;

// Brace order is L, R, S, C and then a fifth flag, as the field reads in this file show. These are
// a bare left press, left with shift, left with control, and a right press.
constexpr IMouseMod kLeft{true};
constexpr IMouseMod kShift{true, false, true};
constexpr IMouseMod kControl{true, false, false, true};
constexpr IMouseMod kRight{false, true};

class InteractionTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterBuiltArtBundle(fs::path(dir.Path())); }

  // Opens the editor at `drawScale` with the recording host view container.
  std::unique_ptr<OpenEditor> Open(float drawScale = 1.f) {
    // The host container is attached after opening, so every press reaches the recording
    // container.
    auto editor = std::make_unique<OpenEditor>(plug, 1.f, drawScale);
    editor->UI().SetHostViewContainer(&host);
    return editor;
  }

  TempDir dir;
  RecordingPlug plug;
  RecordingHostViewContainer host;
};

TEST_F(InteractionTest, KnobDragIsOneGesture) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  const auto [x, y] = editor->CentrePt(kAmount);
  view.Press(x, y);
  // Pressing a knob hides the pointer and pins it, until the release.
  EXPECT_TRUE(view.IsPointerHidden());
  EXPECT_TRUE(view.IsPointerPinned());
  for (int step = 0; step < 3; ++step)
    view.DragBy(0.f, -8.f);
  EXPECT_EQ(view.PointerX(), x); // pinned where it was pressed
  EXPECT_EQ(view.PointerY(), y);
  view.Release();
  EXPECT_FALSE(view.IsPointerHidden());

  // Each 8-point step is 8/240 of the range, or 0.033333. Three steps reach 0.1, which is plain
  // value 1.0 for Amount.
  EXPECT_EQ(plug.log,
            (Log{"touch 0", "set 0 0.033333", "set 0 0.066667", "set 0 0.100000", "release 0"}));
  EXPECT_DOUBLE_EQ(plug.GetParam(kAmount)->Value(), 1.0);
  // The host gets one press, carrying the parameter index and modifier mask 0 for a bare left
  // press.
  EXPECT_EQ(host.presses, (std::vector<std::pair<int, uint32_t>>{{kAmount, 0u}}));
  EXPECT_EQ(editor->UI().GetCapturedControl(), nullptr);
}

TEST_F(InteractionTest, DragDistanceFollowsGearingAndDrawScale) {
  struct Case {
    float drawScale;
    IMouseMod mod;
    float fullRangePt; // upward pointer movement from minimum to maximum, window points
  };
  // At scale 1 the full range takes 240 points. Shift or control makes it ten times finer, and
  // draw scale 2 doubles the distance.
  for (const Case& c :
       {Case{1.f, kLeft, 240.f}, Case{1.f, kShift, 2400.f}, Case{1.f, kControl, 2400.f},
        Case{2.f, kLeft, 480.f}, Case{2.f, kShift, 4800.f}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.drawScale << " fine " << (c.mod.S || c.mod.C));
    // Amount starts each case at its minimum, so half the distance must land exactly on 0.5.
    plug.GetParam(kAmount)->Set(0.0);
    auto editor = Open(c.drawScale);
    const auto [x, y] = editor->CentrePt(kAmount);
    editor->View().Press(x, y, c.mod);
    editor->View().DragBy(0.f, -c.fullRangePt / 2.f, c.mod);
    EXPECT_NEAR(editor->ControlOf(kAmount)->GetValue(), 0.5, 1e-9);
    editor->View().DragBy(0.f, -c.fullRangePt / 2.f, c.mod);
    EXPECT_NEAR(editor->ControlOf(kAmount)->GetValue(), 1.0, 1e-9);
    editor->View().Release(c.mod);
  }
}

TEST_F(InteractionTest, OvershootHoldsTheEndAndReversesAtOnce) {
  auto editor = Open();
  const auto [x, y] = editor->CentrePt(kMix); // Mix starts at its maximum
  editor->View().Press(x, y);
  // Mix is already at 1.0, so all 100 points are excess. The 24 points back then give 0.9 at once,
  // which shows the excess is not stored.
  editor->View().DragBy(0.f, -100.f);
  EXPECT_DOUBLE_EQ(editor->ControlOf(kMix)->GetValue(), 1.0);
  editor->View().DragBy(0.f, 24.f);
  EXPECT_NEAR(editor->ControlOf(kMix)->GetValue(), 0.9, 1e-12);
  // The drag clamps at 0. The 24 points up then give 24/240 = 0.1, which Mix reports as plain
  // value 10.
  editor->View().DragBy(0.f, 1000.f);
  EXPECT_DOUBLE_EQ(editor->ControlOf(kMix)->GetValue(), 0.0);
  editor->View().DragBy(0.f, -24.f);
  EXPECT_NEAR(editor->ControlOf(kMix)->GetValue(), 0.1, 1e-12);
  editor->View().Release();
  EXPECT_NEAR(plug.GetParam(kMix)->Value(), 10.0, 1e-9);
}

TEST_F(InteractionTest, WheelStepsWithoutGesture) {
  struct Case {
    int paramIdx;
    IMouseMod mod;
    float delta;
    double plainAfter;
  };
  // Volume steps 0.36 per wheel unit. Shift makes it 0.036, and −2 gives −0.72. Mix starts at 100
  // and stays there. Bypass ends at 1.
  for (const Case& c :
       {Case{kVolume, {}, 1.f, 0.36}, Case{kVolume, {false, false, true}, 1.f, 0.036},
        Case{kVolume, {}, -2.f, -0.72}, Case{kMix, {}, 1.f, 100.0}, Case{kBypass, {}, 1.f, 1.0}}) {
    SCOPED_TRACE(c.paramIdx);
    // Each case gets its own plug, so values and log start at their defaults.
    RecordingPlug fresh;
    OpenEditor editor(fresh);
    const auto [x, y] = editor.CentrePt(c.paramIdx);
    editor.View().MoveTo(x, y);
    editor.View().Wheel(c.delta, c.mod);
    EXPECT_NEAR(fresh.GetParam(c.paramIdx)->Value(), c.plainAfter, 1e-9);
    EXPECT_EQ(editor.UI().GetCapturedControl(), nullptr);
    for (const std::string& entry : fresh.log)
      EXPECT_EQ(entry.rfind("set ", 0), 0u) << entry; // values only, no touch or release
    // A knob logs one set even when clamped at its end, as Mix is. The switch logs nothing for the
    // wheel.
    EXPECT_EQ(fresh.log.size(), c.paramIdx == kBypass ? 0u : 1u);
  }
}

TEST_F(InteractionTest, SwitchClickTogglesAndDoubleClickTogglesTwice) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  const auto [x, y] = editor->CentrePt(kBypass);
  view.Press(x, y);
  view.Release();
  // Bypass starts at 1, so one click toggles it to 0 within a single gesture.
  EXPECT_EQ(plug.GetParam(kBypass)->Value(), 0.0);
  EXPECT_EQ(plug.log, (Log{"touch 4", "set 4 0.000000", "release 4"}));

  plug.log.clear();
  // The click counts are 1 and then 2. The double-click press toggles again, so two toggles bring
  // the value back to 0, each as its own gesture.
  view.Press(x, y, kLeft, 1);
  view.Release();
  view.Press(x, y, kLeft, 2);
  view.Release();
  EXPECT_EQ(plug.GetParam(kBypass)->Value(), 0.0);
  EXPECT_EQ(plug.log, (Log{"touch 4", "set 4 1.000000", "release 4", "touch 4", "set 4 0.000000",
                           "release 4"}));
  EXPECT_FALSE(view.IsPointerHidden());
}

TEST_F(InteractionTest, KnobDoubleClickChangesNothing) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  const auto [x, y] = editor->CentrePt(kArea);
  view.Press(x, y, kLeft, 1);
  view.Release();
  // The double-click press on a knob captures nothing and leaves the pointer visible. The
  // following drag changes nothing, and only the first press's touch and release are logged.
  view.Press(x, y, kLeft, 2);
  EXPECT_EQ(editor->UI().GetCapturedControl(), nullptr);
  EXPECT_FALSE(view.IsPointerHidden());
  view.DragBy(0.f, -30.f);
  view.Release();
  EXPECT_EQ(plug.log, (Log{"touch 1", "release 1"}));
  EXPECT_DOUBLE_EQ(plug.GetParam(kArea)->Value(), 50.0);
}

TEST_F(InteractionTest, RightAndCommandClicksGoOnlyToTheHost) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  const auto [x, y] = editor->CentrePt(kVolume);
  // Neither press sends values or gestures. The host receives both, each with mask 24, the
  // right-button bits.
  for (const IMouseMod& mod : {kRight, MakeMouseMod(false, false, false, false, true)}) {
    view.Press(x, y, mod);
    view.DragBy(0.f, -50.f, mod);
    view.Release(mod);
  }
  EXPECT_TRUE(plug.log.empty());
  EXPECT_DOUBLE_EQ(plug.GetParam(kVolume)->Value(), 0.0);
  EXPECT_EQ(host.presses, (std::vector<std::pair<int, uint32_t>>{{kVolume, 24u}, {kVolume, 24u}}));
}

TEST_F(InteractionTest, PressTheHostTakesChangesNothing) {
  host.takePresses = true;
  auto editor = Open();
  HeadlessView& view = editor->View();
  const auto [x, y] = editor->CentrePt(kAmount);
  // When the host takes the press, the pointer stays visible and nothing changes. The host gets
  // the shift mask 1.
  view.Press(x, y, kShift);
  EXPECT_FALSE(view.IsPointerHidden());
  view.DragBy(0.f, -60.f);
  view.Release();
  EXPECT_TRUE(plug.log.empty());
  EXPECT_DOUBLE_EQ(plug.GetParam(kAmount)->Value(), 0.0);
  ASSERT_EQ(host.presses.size(), 1u);
  EXPECT_EQ(host.presses[0].second, 1u);
}

TEST(HostModifierMask, SumsTheHostsBits) {
  // The bits are shift 1, control 2 and the fifth flag 4, while right adds 24. All of them
  // together make 31.
  EXPECT_EQ(HostModifierMask({true}), 0u);
  EXPECT_EQ(HostModifierMask({true, false, true}), 1u);
  EXPECT_EQ(HostModifierMask({true, false, false, true}), 2u);
  EXPECT_EQ(HostModifierMask({true, false, false, false, true}), 4u);
  EXPECT_EQ(HostModifierMask({false, true}), 24u);
  EXPECT_EQ(HostModifierMask({false, true, true, true, true}), 31u);
  // Command with the left button reads as the right flag.
  const IMouseMod command = MakeMouseMod(false, false, false, false, true);
  EXPECT_TRUE(command.L && command.R);
  // MakeMouseMod's arguments do not map one-to-one onto the fields: this result has R and S set
  // with L clear.
  const IMouseMod right = MakeMouseMod(true, true, false, false, false);
  EXPECT_TRUE(!right.L && right.R && right.S);
}

TEST_F(InteractionTest, PressesOutsideControlsAndOnTheBackground) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  view.Press(5.f, 5.f); // background
  EXPECT_EQ(editor->UI().GetCapturedControl(), editor->UI().GetBackgroundControl());
  view.Release();
  // Right and bottom edges lie outside a control, left and top inside.
  const IRECT amount = editor->ControlOf(kAmount)->GetRECT();
  // A control's rectangle is half-open. A press at its right edge misses it, and the background
  // takes the press.
  view.Press(amount.R, amount.T);
  EXPECT_EQ(editor->UI().GetCapturedControl(), editor->UI().GetBackgroundControl());
  view.Release();
  view.Press(amount.L, amount.T);
  EXPECT_EQ(editor->UI().GetCapturedControl(), editor->ControlOf(kAmount));
  view.Release();
  EXPECT_EQ(plug.log, (Log{"touch 0", "release 0"}));
}

TEST_F(InteractionTest, PointerOverFollowsMovesAndDefersLeavingDuringAPress) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  IGraphics& ui = editor->UI();
  view.MoveTo(5.f, 5.f);
  EXPECT_EQ(ui.GetMouseOverControl(), nullptr); // the background is never a pointer-over target
  // The point 235, 652 lies 5 units inside the 240 x 657 editor's bottom-right corner, which is
  // the resizer.
  view.MoveTo(235.f, 652.f);
  EXPECT_EQ(ui.GetMouseOverControl(), ui.GetCornerResizer());
  EXPECT_EQ(view.GetCursor(), ECursor::SizeNWSE);
  const auto [x, y] = editor->CentrePt(kArea);
  view.MoveTo(x, y);
  EXPECT_EQ(view.GetCursor(), ECursor::Arrow);
  EXPECT_FALSE(ui.GetCornerResizer()->GetMouseIsOver());
  EXPECT_TRUE(editor->ControlOf(kArea)->GetMouseIsOver());

  view.Press(x, y);
  // Leaving during a press keeps the knob's pointer-over state until the release.
  view.Leave();
  EXPECT_TRUE(editor->ControlOf(kArea)->GetMouseIsOver()); // deferred to the release
  view.Release();
  EXPECT_FALSE(editor->ControlOf(kArea)->GetMouseIsOver());
  EXPECT_EQ(ui.GetMouseOverControl(), nullptr);
}

TEST_F(InteractionTest, CornerResizerScalesBetweenHalfAndTwice) {
  auto editor = Open();
  HeadlessView& view = editor->View();
  IGraphics& ui = editor->UI();
  // The press lands 10 units in from each side of the 240 x 657 corner.
  view.Press(230.f, 647.f);
  EXPECT_TRUE(ui.IsResizing());
  // The scale follows the smaller ratio of the two axes: x gives 345/230 = 1.5 and y gives 647/647
  // = 1, so the result is 1.0.
  view.DragBy(115.f, 0.f); // x from 230 to 345: 1.5 times, y limits at 1.0
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 1.f);
  // y reaches 970.5/647 = 1.5, so the scale becomes 1.5. The editor is 240 × 1.5 = 360 wide, and
  // 657 × 1.5 = 985.5 is reported as 985.
  view.DragBy(0.f, 323.5f); // now y is 1.5 times too
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 1.5f);
  EXPECT_EQ(plug.GetEditorWidth(), 360);
  EXPECT_EQ(plug.GetEditorHeight(), 985);
  EXPECT_EQ(view.WidthPt(), 360);
  // The scale is clamped at 2.
  view.DragBy(5000.f, 5000.f);
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 2.f);
  // The pointer moves to 50, 50. The ratios of about 0.22 are clamped to 0.5.
  view.DragBy(50.f - view.PointerX(), 50.f - view.PointerY()); // towards the top-left
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 0.5f);
  view.Release();
  EXPECT_FALSE(ui.IsResizing());
  // The width is 240 × 0.5 = 120, and the height 328.5 is given to the host as 328.
  EXPECT_EQ(view.PixelWidth(), 120);
  EXPECT_EQ(host.viewSizes.back(), (std::pair{120, 328}));
  EXPECT_TRUE(host.presses.empty()); // the corner resizer has no parameter

  const IRECT grip = ui.GetCornerResizer()->GetRECT();
  const size_t sizeCalls = host.viewSizes.size();
  // A double press on the grip restores scale 1 and tells the host the new size once.
  view.Press(grip.MW() * 0.5f, grip.MH() * 0.5f, kLeft, 2);
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 1.f);
  EXPECT_EQ(host.viewSizes.size(), sizeCalls + 1);
  ui.Resize(240, 657, 1.f); // unchanged: the host is not asked again
  EXPECT_EQ(host.viewSizes.size(), sizeCalls + 1);
}

TEST_F(InteractionTest, ResizeReleasesAHeldKnob) {
  auto editor = Open();
  const auto [x, y] = editor->CentrePt(kAmount);
  editor->View().Press(x, y);
  // Resizing while a knob is held ends the capture and shows the pointer again.
  editor->UI().Resize(240, 657, 1.25f);
  EXPECT_EQ(editor->UI().GetCapturedControl(), nullptr);
  EXPECT_FALSE(editor->View().IsPointerHidden());
}

} // namespace
} // namespace velmtest
