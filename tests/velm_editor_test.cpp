// velm editor --snapshot, run as a subprocess: the module's editor opened headless through the
// view object, pointer actions played through the headless view, the picture written, and the
// edits kept in the instance the way a host keeps them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VelmCli.h"
#include "WakeupSchedule.h"

namespace velmtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

ProcessResult VelmEditor(const std::vector<std::string>& args) {
  std::vector<std::string> all{"editor"};
  all.insert(all.end(), args.begin(), args.end());
  return Velm(all);
}

} // namespace

// velm's loop, simulated: it sleeps WaitMs, wakes the editor when Due, and the user touches the
// editor once, midway between two idle wakeups after 3.5 s. Wakeups per half second: frames for
// two seconds after the start and after the touch (one at the touch itself), ten a second in
// between and after.
TEST(WakeupSchedule, FramesWhileUsedTenASecondWhenLeftAloneAndAFrameAtOnceOnEvents) {
  velmtool::WakeupSchedule schedule(0.0);
  std::vector<int> perHalfSecond(14, 0);
  double touchMs = -1.0;
  bool touched = false, wokeAtTouch = false;
  for (double t = 0.0; t < 7000.0;) {
    if (touchMs < 0.0 && t >= 3500.0) touchMs = t + velmtool::WakeupSchedule::kIdlePeriodMs / 2;
    if (!touched && touchMs >= 0.0 && t >= touchMs) {
      touched = true;
      schedule.OnActivity(t);
      wokeAtTouch = schedule.Due(t);
    }
    if (schedule.Due(t)) {
      ++perHalfSecond[static_cast<size_t>(t / 500.0)];
      schedule.Woke(t);
    }
    const double next = t + std::max(schedule.WaitMs(t), 1);
    t = touchMs > t ? std::min(next, touchMs) : next;
  }
  EXPECT_TRUE(wokeAtTouch);
  EXPECT_THAT(perHalfSecond, ElementsAre(30, 30, 30, 30, 5, 5, 5, 28, 30, 30, 30, 8, 5, 5));
}

TEST(VelmEditor, PictureIsTheWindowAtTheScreenScale) {
  struct Case {
    const char* scale;
    const char* screenScale;
    std::pair<int, int> size;
  };
  for (const Case& c : {Case{"1", "1", {240, 657}}, Case{"1.5", "1", {360, 985}},
                        Case{"0.5", "3", {360, 984}}, Case{"2", "2", {960, 2628}}}) {
    SCOPED_TRACE(std::string(c.scale) + " x " + c.screenScale);
    TempDir dir;
    const ProcessResult r = VelmEditor(
        {"--snapshot", dir / "e.png", "--scale", c.scale, "--screen-scale", c.screenScale});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PngSize(dir / "e.png"), c.size);
    EXPECT_THAT(dir.List(), ElementsAre("e.png")); // no temporary left behind
    EXPECT_EQ(r.out, "");
  }
}

TEST(VelmEditor, ActionsEditTheInstanceTheHostWay) {
  TempDir dir;
  const ProcessResult r = VelmEditor({"--snapshot", dir / "e.png", "--area", "25", "--drag",
                                      "amount:24", "--click", "bypass", "--wheel", "volume:-5",
                                      "--advance-ms", "100", "--save-state", dir / "s"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Amount 24 units up a 60-unit knob at gearing 4; Volume five wheel steps of 0.36 dB down.
  const std::vector<double> values = StateValues(dir / "s");
  ASSERT_EQ(values.size(), 5u);
  EXPECT_DOUBLE_EQ(values[0], 1.0);
  EXPECT_DOUBLE_EQ(values[1], 25.0);
  EXPECT_DOUBLE_EQ(values[2], 100.0);
  EXPECT_NEAR(values[3], -1.8, 1e-9);
  EXPECT_DOUBLE_EQ(values[4], 0.0);
}

TEST(VelmEditor, BadRequestsFailWithOneLineAndNoFile) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  TempDir dir;
  const std::string png = dir / "e.png";
  const Case cases[] = {
      {{"--snapshot", png, "--scale", "3"}, 2, "--scale: '3'"},
      {{"--snapshot", png, "--screen-scale", "1.5"}, 2, "--screen-scale: '1.5'"},
      {{"--drag", "amount:24"}, 2, "pointer actions need --snapshot"},
      {{"--snapshot", png, "--drag", "gain:3"}, 2, "'gain' is not a control"},
      {{"--snapshot", dir / "missing/e.png"}, 1, "editor: cannot write"},
      {{"--snapshot", png, "--module", dir / "none.so"}, 1, "cannot load the module"},
      {{"--snapshot", png, "--save-state", dir / "missing/s"}, 1, "cannot write the state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult r = VelmEditor(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1); // one line
    EXPECT_TRUE(dir.List().empty()); // every output is checked before the first is written
  }
}

} // namespace velmtest
