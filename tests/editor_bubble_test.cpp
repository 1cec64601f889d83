// The value bubble: its text and placement, the state machine and its timings after a drag and
// after a wheel step, moving to another knob, and what it looks like.

#include <gtest/gtest.h>

#include "EditorRig.h"
#include "VELMParams.h"
#include "controls/IBKnobControl.h"
#include "controls/IBubbleControl.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;
using EState = IBubbleControl::EState;

class BubbleTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterBuiltArtBundle(fs::path(dir.Path()));
    editor = std::make_unique<OpenEditor>(plug);
  }
  IBubbleControl& Bubble() const { return *editor->UI().GetBubbleControl(); }
  HeadlessView& View() const { return editor->View(); }

  // Advances 1 ms at a time until the bubble is in `state`; the milliseconds taken.
  double MsUntil(EState state, double limitMs = 5000.0) {
    double ms = 0.0;
    while (Bubble().GetState() != state && ms < limitMs) {
      View().AdvanceMs(1.0);
      ms += 1.0;
    }
    return ms;
  }

  TempDir dir;
  RecordingPlug plug;
  std::unique_ptr<OpenEditor> editor;
};

TEST_F(BubbleTest, ShowsTheValueWithItsLabelAboveTheKnob) {
  const auto [x, y] = editor->CentrePt(kAmount);
  View().Press(x, y);
  View().DragBy(0.f, -24.f);
  EXPECT_EQ(Bubble().GetText(), "1.0");
  EXPECT_EQ(Bubble().GetCaller(), editor->ControlOf(kAmount));
  EXPECT_EQ(Bubble().GetState(), EState::FadingIn);
  // Content 50 x 20 at least, plus margins 15 and 10: an 80 x 40 box centred on the knob's top.
  EXPECT_EQ(Bubble().GetBubbleBox(), IRECT(105, 29, 185, 69));
  EXPECT_EQ(Bubble().GetArrowSide(), IBubbleControl::EArrowSide::Down);
  View().Release();

  plug.GetParam(kVolume)->Set(-18.0);
  plug.OnRestoreState();
  const auto [vx, vy] = editor->CentrePt(kVolume);
  View().MoveTo(vx, vy);
  View().Wheel(-1.f);
  EXPECT_EQ(Bubble().GetText(), "-18.0 dB");
  EXPECT_EQ(Bubble().GetBubbleBox().B, 428.f);
  View().Wheel(1.f);
  EXPECT_EQ(Bubble().GetText(), "-17.6 dB");
}

TEST_F(BubbleTest, GoesBelowAKnobTooCloseToTheTop) {
  IGraphics& ui = editor->UI();
  auto* knob = new IBKnobControl(100.f, 10.f, ui.LoadBitmap("SKNOB.png", 51), kArea);
  ui.AttachControl(knob)->SetActionFunction(ShowBubbleVerticalActionFuncSTD);
  View().MoveTo(130.f, 40.f);
  View().Wheel(1.f);
  EXPECT_EQ(Bubble().GetText(), "1 %"); // a control attached late starts at 0
  EXPECT_EQ(Bubble().GetBubbleBox(), IRECT(90, 70, 170, 110));
  EXPECT_EQ(Bubble().GetArrowSide(), IBubbleControl::EArrowSide::Up);
}

TEST_F(BubbleTest, WheelStepShowsForFadeInAndFirstHoldThenFades) {
  const auto [x, y] = editor->CentrePt(kMix);
  View().MoveTo(x, y);
  View().Wheel(-1.f);
  View().AdvanceMs(100);
  EXPECT_NEAR(Bubble().GetOpacity(), 0.95f * 0.5f, 1e-6);
  // Each change of state happens at the first redraw tick (1/60 s) after its time is up.
  const double tick = 1000.0 / 60.0;
  const double shownAt = 100 + MsUntil(EState::Shown);
  EXPECT_GE(shownAt, 200.0);
  EXPECT_LE(shownAt, 200.0 + tick + 1.0); // measured in whole milliseconds
  EXPECT_FLOAT_EQ(Bubble().GetOpacity(), 0.95f);
  const double fadeAt = shownAt + MsUntil(EState::FadingOut);
  EXPECT_GE(fadeAt - shownAt, 1000.0);
  EXPECT_LE(fadeAt - shownAt, 1000.0 + tick + 1.0);
  const double hiddenAt = fadeAt + MsUntil(EState::Hidden);
  EXPECT_GE(hiddenAt - fadeAt, 200.0);
  EXPECT_LE(hiddenAt - fadeAt, 200.0 + tick + 1.0);
  EXPECT_EQ(Bubble().GetOpacity(), 0.f);
}

TEST_F(BubbleTest, HeldKnobKeepsItsBubbleUntilAfterTheRelease) {
  const auto [x, y] = editor->CentrePt(kArea);
  View().Press(x, y);
  View().DragBy(0.f, -6.f);
  View().AdvanceMs(4000);
  EXPECT_EQ(Bubble().GetState(), EState::Shown);
  EXPECT_FLOAT_EQ(Bubble().GetOpacity(), 0.95f);
  View().DragBy(0.f, -6.f); // a change while shown: new text, no restart
  EXPECT_EQ(Bubble().GetText(), "55 %");
  EXPECT_EQ(Bubble().GetState(), EState::Shown);
  View().Release();
  const double fadeAfter = MsUntil(EState::FadingOut);
  EXPECT_LE(fadeAfter, 200.0 + 1000.0 / 60.0 + 1.0);
  const double goneAfter = MsUntil(EState::Hidden);
  EXPECT_GE(goneAfter, 200.0);
  EXPECT_LE(goneAfter, 200.0 + 1000.0 / 60.0 + 1.0);
}

TEST_F(BubbleTest, ReleaseDuringTheFirstHoldFadesAtItsEnd) {
  const auto [x, y] = editor->CentrePt(kAmount);
  View().Press(x, y);
  View().DragBy(0.f, -6.f);
  View().AdvanceMs(300);
  View().Release();
  const double fadeAfter = MsUntil(EState::FadingOut);
  EXPECT_GT(fadeAfter, 800.0); // the first hold runs its 1000 ms
  EXPECT_LE(fadeAfter, 1000.0);
}

TEST_F(BubbleTest, MovesToASecondKnobAndRedrawsEverythingOnce) {
  const auto [ax, ay] = editor->CentrePt(kAmount);
  View().Press(ax, ay);
  View().DragBy(0.f, -12.f);
  View().Release();
  View().AdvanceMs(300);
  ASSERT_EQ(Bubble().GetState(), EState::Shown);

  const auto [vx, vy] = editor->CentrePt(kVolume);
  View().MoveTo(vx, vy);
  View().Wheel(1.f);
  EXPECT_EQ(Bubble().GetCaller(), editor->ControlOf(kVolume));
  EXPECT_EQ(Bubble().GetText(), "0.4 dB");
  EXPECT_EQ(Bubble().GetState(), EState::Shown); // not restarted
  View().AdvanceMs(1000.0 / 60.0 + 1.0);
  const IRECTList& drawn = View().LastPresented();
  IRECT all;
  for (const IRECT& r : drawn)
    all = all.Union(r);
  EXPECT_EQ(all, IRECT(0, 0, 240, 657)); // the old bubble is erased
}

TEST_F(BubbleTest, NeitherTheSwitchNorTheHostShowIt) {
  const auto [x, y] = editor->CentrePt(kBypass);
  View().Press(x, y);
  View().Release();
  plug.HostSets(kAmount, 0.4);
  View().AdvanceMs(100);
  EXPECT_EQ(Bubble().GetState(), EState::Hidden);
  EXPECT_EQ(Bubble().GetCaller(), nullptr);
}

TEST_F(BubbleTest, LooksLikeAWhiteBoxWithOutlineTextAndShadow) {
  const auto [x, y] = editor->CentrePt(kAmount);
  View().Press(x, y);
  View().DragBy(0.f, -24.f);
  View().Release();
  View().AdvanceMs(250);
  editor->UI().DrawAll();
  const IRECT body = Bubble().GetBubbleBox().GetPadded(-IBubbleControl::kBodyInset);
  auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
  // Inside the body, away from the text: white at 0.95 over the panel.
  const uint32_t fill = editor->PixelAtUnits(body.L + 3.f, body.MH());
  EXPECT_GE(channel(fill, 16), 235);
  // The outline: 2 units of black centred on the body's edge.
  const uint32_t outline = editor->PixelAtUnits(body.L + 0.2f, body.MH());
  EXPECT_LE(channel(outline, 16), 40);
  // The arrow's tip reaches the knob's top edge.
  const uint32_t arrow = editor->PixelAtUnits(body.MW(), body.B + 8.f);
  EXPECT_LE(channel(arrow, 16), 60);
  // Dark text somewhere along the body's middle line.
  int darkest = 255;
  for (float u = body.L + 8.f; u < body.R - 8.f; u += 0.5f)
    darkest = std::min(darkest, channel(editor->PixelAtUnits(u, body.MH()), 8));
  EXPECT_LT(darkest, 80);
}

} // namespace
} // namespace velmtest
