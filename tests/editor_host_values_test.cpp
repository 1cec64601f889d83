// Values reaching the controls from the plug-in: host automation through the queue and the idle
// timer, the captured control left alone, queue overflow, state restores on and off the
// editor's thread, and redrawing only what changed.

#include <gtest/gtest.h>

#include <thread>

#include "EditorRig.h"
#include "VELMParams.h"
#include "controls/IBubbleControl.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;

class HostValuesTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterBuiltArtBundle(fs::path(dir.Path())); }
  TempDir dir;
  RecordingPlug plug;
};

TEST_F(HostValuesTest, AutomationReachesControlsAtTheIdleTick) {
  OpenEditor editor(plug);
  plug.HostSets(kArea, 0.8);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kArea)->GetValue(), 0.5); // not before the idle tick
  editor.View().AdvanceMs(20);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kArea)->GetValue(), 0.8);
  EXPECT_TRUE(plug.log.empty()); // nothing goes back to the host
  EXPECT_EQ(editor.UI().GetBubbleControl()->GetCaller(), nullptr);
}

TEST_F(HostValuesTest, HeldKnobIgnoresTheHostWhileOthersFollow) {
  OpenEditor editor(plug);
  const auto [x, y] = editor.CentrePt(kAmount);
  editor.View().Press(x, y);
  editor.View().DragBy(0.f, -24.f);
  plug.HostSets(kArea, 0.2);
  plug.HostSets(kAmount, 0.9);
  editor.View().AdvanceMs(40);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kArea)->GetValue(), 0.2);
  EXPECT_NEAR(editor.ControlOf(kAmount)->GetValue(), 0.1, 1e-12);
  editor.View().Release();
  plug.HostSets(kAmount, 0.3);
  editor.View().AdvanceMs(20);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kAmount)->GetValue(), 0.3);
}

TEST_F(HostValuesTest, OverflowDropsTheNewestChanges) {
  OpenEditor editor(plug);
  constexpr int kChanges = 600;
  for (int i = 0; i < kChanges; ++i)
    plug.HostSets(kArea, (i + 1) / 1000.0);
  EXPECT_EQ(plug.NQueuedParamChanges(), 512u);
  editor.View().AdvanceMs(20);
  EXPECT_NEAR(editor.ControlOf(kArea)->GetValue(), 0.512, 1e-12); // the last one queued
  EXPECT_NEAR(plug.GetParam(kArea)->Value(), 60.0, 1e-9);         // the parameter is current
  plug.HostSets(kArea, 0.7);
  editor.View().AdvanceMs(20);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kArea)->GetValue(), 0.7);
}

TEST_F(HostValuesTest, ChangesQueuedWhileClosedDoNotOverrideTheOpeningValues) {
  for (int i = 0; i < 600; ++i)
    plug.HostSets(kVolume, i / 600.0);
  plug.GetParam(kVolume)->Set(6.0);
  OpenEditor editor(plug);
  editor.View().AdvanceMs(100);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kVolume)->GetValue(), plug.GetParam(kVolume)->GetNormalized());
}

TEST_F(HostValuesTest, RestoreOnTheEditorThreadRefreshesAtOnce) {
  OpenEditor editor(plug);
  plug.GetParam(kMix)->Set(25.0);
  plug.OnRestoreState();
  EXPECT_DOUBLE_EQ(editor.ControlOf(kMix)->GetValue(), 0.25);
}

TEST_F(HostValuesTest, RestoreFromAnotherThreadIsHandedOverToTheIdleTick) {
  OpenEditor editor(plug);
  std::thread restorer([this] {
    plug.GetParam(kAmount)->Set(7.0);
    plug.GetParam(kBypass)->Set(0.0);
    plug.OnRestoreState();
  });
  restorer.join();
  EXPECT_DOUBLE_EQ(editor.ControlOf(kAmount)->GetValue(), 0.0); // controls untouched off-thread
  editor.View().AdvanceMs(20);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kAmount)->GetValue(), 0.7);
  EXPECT_DOUBLE_EQ(editor.ControlOf(kBypass)->GetValue(), 0.0);
}

TEST_F(HostValuesTest, IdleEditorDrawsNothingAndAChangeRedrawsItsControl) {
  OpenEditor editor(plug);
  HeadlessView& view = editor.View();
  const int presents = view.NPresents();
  view.AdvanceMs(1000);
  EXPECT_EQ(view.NPresents(), presents);

  plug.HostSets(kArea, 0.9);
  view.AdvanceMs(20); // the idle tick at 1020 ms; the next redraw tick comes at 1033.3 ms
  EXPECT_EQ(view.NPresents(), presents);
  view.AdvanceMs(14);
  ASSERT_EQ(view.NPresents(), presents + 1);
  EXPECT_EQ(view.LastPresented(), (IRECTList{editor.ControlOf(kArea)->GetRECT()}));

  plug.HostSets(kArea, 0.9); // the value it already shows
  view.AdvanceMs(100);
  EXPECT_EQ(view.NPresents(), presents + 1);
}

TEST_F(HostValuesTest, EventsWithoutAnEditorAreIgnored) {
  plug.HostSets(kArea, 0.1);
  plug.OnIdleTimer();
  plug.SendParameterValueFromDelegate(kArea, 0.3, true);
  plug.OnRestoreState();
  EXPECT_EQ(plug.GetUI(), nullptr);
}

} // namespace
} // namespace velmtest
