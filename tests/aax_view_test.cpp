// The view object through the module boundary, as a host drives it: opened headless, sized by the
// corner grip, asked for its size, highlighted, pressed where the host takes the press, closed
// and reopened, and refusing parents it cannot use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "Subprocess.h"
#include "ViewHost.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Size = std::pair<int, int>;

constexpr Size kUnscaled{240, 657}; // window points at draw scale 1
constexpr uint32_t kLeft = AAX_eHeadlessModifiers_LeftButton;
// A press inside the corner grip (the window's bottom-right 20 points) at draw scale 1.
constexpr float kGripX = 230.f, kGripY = 647.f;

class ViewModule : public ::testing::Test {
protected:
  // Each test reads only its own traces, and they must reach this connection's services even
  // after the description tests in the same program started the module with services of their own.
  void SetUp() override {
    ASSERT_EQ(module.Restart(), AAX_SUCCESS);
    module.ClearHostMessages();
  }

  hostkit::ModuleConnection& module = BuiltModule();
  ViewHost host{module};
};

TEST_F(ViewModule, NewInstanceAnswersTheConfiguredSizeAndNoParentOpensNothing) {
  EXPECT_EQ(host.ViewSize(), kUnscaled);
  EXPECT_EQ(host.View().CreateViewContainer(nullptr, &host.container), AAX_SUCCESS);
  EXPECT_EQ(host.View().SetControlHighlightInfo("4", 1, AAX_eHighlightColor_Blue),
            AAX_ERROR_INVALID_PARAMETER_ID); // nothing opened
  EXPECT_EQ(host.View().ParameterUpdated("1"), AAX_SUCCESS);
  EXPECT_EQ(host.View().TimerWakeup(), AAX_SUCCESS);
}

TEST_F(ViewModule, GripDragToOneAndAHalfAsksTheHostOnceAndIsRemembered) {
  AAX_IHeadlessView* view = host.OpenHeadless();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ViewPicture(*view).Width(), 240);
  view->PointerPress(kGripX, kGripY, kLeft, 1);
  view->PointerDrag(115.f, 324.f, kLeft); // to (345, 971): 1.5 across, a little more down
  view->PointerRelease(kLeft);
  EXPECT_EQ(host.ViewSize(), Size(360, 985)); // 657 x 1.5 = 985.5, truncated
  EXPECT_THAT(host.container.sizes, ElementsAre(Size(360, 985)));
  const ViewPicture scaled(*view);
  EXPECT_EQ(Size(scaled.Width(), scaled.Height()), Size(360, 985));

  ASSERT_EQ(host.Close(), AAX_SUCCESS);
  view = host.OpenHeadless();
  ASSERT_NE(view, nullptr);
  const ViewPicture reopened(*view);
  EXPECT_EQ(Size(reopened.Width(), reopened.Height()), Size(360, 985));
  EXPECT_EQ(host.ViewSize(), Size(360, 985));
  EXPECT_EQ(host.container.sizes.size(), 1u); // reopening is no resize request

  ViewHost second(module); // the remembered scale belongs to the first instance only
  AAX_IHeadlessView* fresh = second.OpenHeadless();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(ViewPicture(*fresh).Width(), 240);
  EXPECT_EQ(second.ViewSize(), kUnscaled);
}

TEST_F(ViewModule, GripStopsAtTheLimitsAndDoubleClickResets) {
  struct Case {
    const char* what;
    float dx, dy; // drag from the grip press, window points
    Size size;
  };
  const Case cases[] = {
      {"far outside the window", 5000.f, 5000.f, {480, 1314}},
      {"towards the top-left", -180.f, -597.f, {120, 328}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AAX_IHeadlessView* view = host.OpenHeadless(1.f);
    ASSERT_NE(view, nullptr);
    host.container.sizes.clear();
    view->PointerPress(kGripX, kGripY, kLeft, 1);
    view->PointerDrag(c.dx, c.dy, kLeft);
    view->PointerRelease(kLeft);
    EXPECT_EQ(host.ViewSize(), c.size);
    EXPECT_THAT(host.container.sizes, ElementsAre(c.size));

    // The grip keeps 20 points at every scale: a double-click in its last corner resets.
    const float gripX = static_cast<float>(c.size.first) - 5.f;
    const float gripY = static_cast<float>(c.size.second) - 5.f;
    view->PointerPress(gripX, gripY, kLeft, 2);
    view->PointerRelease(kLeft);
    EXPECT_EQ(host.ViewSize(), kUnscaled);
    EXPECT_THAT(host.container.sizes, ElementsAre(c.size, kUnscaled));
    EXPECT_EQ(ViewPicture(*view).Width(), 240);
  }
}

TEST_F(ViewModule, ResizeToTheCurrentSizeAsksTheHostNothing) {
  AAX_IHeadlessView* view = host.OpenHeadless();
  ASSERT_NE(view, nullptr);
  view->PointerPress(5.f, 5.f, kLeft, 1); // the background: no resize
  view->PointerRelease(kLeft);
  view->PointerPress(kGripX, kGripY, kLeft, 2); // double-click at draw scale 1 already
  view->PointerRelease(kLeft);
  view->PointerPress(kGripX, kGripY, kLeft, 1);
  view->PointerDrag(0.5f, 0.f, kLeft); // x grows, y limits: the scale stays 1
  view->PointerRelease(kLeft);
  EXPECT_TRUE(host.container.sizes.empty());
  EXPECT_EQ(host.ViewSize(), kUnscaled);
}

TEST_F(ViewModule, OpensAtARequestedDrawScaleAndScreenScale) {
  AAX_IHeadlessView* view = host.OpenHeadless(2.f, 2.f);
  ASSERT_NE(view, nullptr);
  const ViewPicture picture(*view);
  EXPECT_EQ(Size(picture.Width(), picture.Height()), Size(960, 2628));
  EXPECT_EQ(host.ViewSize(), Size(480, 1314)); // the host asks after opening
  EXPECT_TRUE(host.container.sizes.empty());
  AAX_SViewRect amount{};
  ASSERT_EQ(view->GetParameterControlBounds("1", &amount), AAX_SUCCESS);
  EXPECT_FLOAT_EQ(amount.fLeft, 230.f); // (115, 69) editor units at draw scale 2
  EXPECT_FLOAT_EQ(amount.fTop, 138.f);
  EXPECT_EQ(view->GetParameterControlBounds("0", &amount), AAX_ERROR_INVALID_PARAMETER_ID);

  // Asked for 1.0 next time, it opens at 1.0 rather than the 2.0 it closed at.
  ASSERT_EQ(host.Close(), AAX_SUCCESS);
  view = host.OpenHeadless(1.f);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ViewPicture(*view).Width(), 240);
  EXPECT_EQ(host.ViewSize(), kUnscaled);
  EXPECT_TRUE(host.container.sizes.empty());
}

TEST_F(ViewModule, HighlightDrawsADotAtTheVolumeKnobsTopRightCorner) {
  EXPECT_EQ(host.View().SetControlHighlightInfo("4", 1, AAX_eHighlightColor_Blue),
            AAX_ERROR_INVALID_PARAMETER_ID);
  AAX_IHeadlessView* view = host.OpenHeadless();
  ASSERT_NE(view, nullptr);
  AAX_SViewRect volume{};
  ASSERT_EQ(view->GetParameterControlBounds("4", &volume), AAX_SUCCESS);
  const int x = static_cast<int>(volume.fLeft + volume.fWidth) - 5;
  const int y = static_cast<int>(volume.fTop) + 5;
  const uint32_t before = ViewPicture(*view).At(x, y);

  const std::pair<AAX_EHighlightColor, uint32_t> colours[] = {
      {AAX_eHighlightColor_Red, 0xFFFF0000u},
      {AAX_eHighlightColor_Blue, 0xFF0000FFu},
      {AAX_eHighlightColor_Green, 0xFF00FF00u},
      {AAX_eHighlightColor_Yellow, 0xFFFFFF00u},
  };
  for (const auto& [colour, argb] : colours) {
    ASSERT_EQ(host.View().SetControlHighlightInfo("4", 1, colour), AAX_SUCCESS);
    EXPECT_EQ(ViewPicture(*view).At(x, y), argb) << colour;
  }
  // Only the Volume knob carries it: the same corner of the Mix knob is untouched.
  AAX_SViewRect mix{};
  ASSERT_EQ(view->GetParameterControlBounds("3", &mix), AAX_SUCCESS);
  EXPECT_NE(ViewPicture(*view).At(static_cast<int>(mix.fLeft + mix.fWidth) - 5,
                                  static_cast<int>(mix.fTop) + 5),
            0xFFFFFF00u);

  ASSERT_EQ(host.View().SetControlHighlightInfo("4", 0, AAX_eHighlightColor_Blue), AAX_SUCCESS);
  EXPECT_EQ(ViewPicture(*view).At(x, y), before);
  EXPECT_EQ(host.View().SetControlHighlightInfo("9", 1, AAX_eHighlightColor_Red), AAX_SUCCESS);
  EXPECT_EQ(ViewPicture(*view).At(x, y), before); // no parameter 9: nothing marked
}

TEST_F(ViewModule, PressTheHostTakesChangesNothing) {
  AAX_IHeadlessView* view = host.OpenHeadless();
  ASSERT_NE(view, nullptr);
  const auto [x, y] = ControlCentre(*view, "1");
  auto dragAmountUp = [&, x = x, y = y] {
    const uint32_t fine = kLeft | AAX_eHeadlessModifiers_Shift;
    view->PointerPress(x, y, fine, 1);
    view->PointerDrag(0.f, -240.f, fine);
    AAX_SHeadlessPointer pointer{};
    view->GetPointer(&pointer);
    view->PointerRelease(kLeft);
    return pointer.fHidden != 0;
  };

  host.container.pressAnswer = AAX_SUCCESS; // taken
  EXPECT_FALSE(dragAmountUp());
  EXPECT_TRUE(host.automationLog.Lines().empty());
  EXPECT_EQ(host.instance.PlainValue(0), 0.0);

  host.container.pressAnswer = AAX_ERROR_UNIMPLEMENTED; // not taken: an ordinary fine drag
  EXPECT_TRUE(dragAmountUp());
  EXPECT_THAT(host.container.presses.Lines(), ElementsAre("1 1", "1 1"));
  const std::vector<std::string> log = host.automationLog.Lines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "touch 1");
  EXPECT_THAT(log, Contains("post 1 0.1")); // 240 points at gearing 40 (Shift): a tenth
  EXPECT_EQ(log.back(), "release 1");
}

TEST_F(ViewModule, ClosingTwiceOrDeletingAnOpenViewIsHarmless) {
  ASSERT_NE(host.OpenHeadless(), nullptr);
  EXPECT_EQ(module.Library().canUnloadNow(nullptr), 2); // the instance and its view object
  EXPECT_EQ(host.Close(), AAX_SUCCESS);
  EXPECT_EQ(host.Close(), AAX_SUCCESS);
  EXPECT_EQ(host.View().SetControlHighlightInfo("4", 1, AAX_eHighlightColor_Red),
            AAX_ERROR_INVALID_PARAMETER_ID);

  // A second opening replaces the first; deleting the object closes what is open.
  ASSERT_NE(host.OpenHeadless(), nullptr);
  ASSERT_NE(host.OpenHeadless(1.5f), nullptr);
  EXPECT_EQ(host.ViewSize(), Size(360, 985));
  host.DeleteView();
  EXPECT_EQ(module.Library().canUnloadNow(nullptr), 1);
}

// Two view objects on one instance open an editor each. Closing the first leaves the second
// drawing, and the host's values reach it: it shows what an editor opened at them shows.
TEST_F(ViewModule, TwoViewObjectsOnOneInstanceHaveAnEditorEach) {
  AAX_IHeadlessView* first = host.OpenHeadless(1.f, 1.f);
  ASSERT_NE(first, nullptr);
  std::unique_ptr<AAX_IEffectGUI> other(module.CreateView());
  ASSERT_NE(other, nullptr);
  other->Initialize(&host.instance.Params());
  ASSERT_EQ(other->CreateViewContents(), AAX_SUCCESS);
  AAX_SNativeParentView parent{};
  parent.fSize = sizeof parent;
  parent.fType = AAX_eNativeViewType_Headless;
  parent.fDrawScale = 1.f;
  parent.fScreenScale = 1.f;
  ViewRecordingContainer otherContainer;
  ASSERT_EQ(other->CreateViewContainer(&parent, &otherContainer), AAX_SUCCESS);
  AAX_IHeadlessView* second = parent.fHeadlessView;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);

  EXPECT_EQ(host.Close(), AAX_SUCCESS);
  host.instance.Set("1", 0.9);
  host.instance.Set("5", 0.0);
  EXPECT_EQ(second->AdvanceTime(50.0), AAX_SUCCESS);
  const ViewPicture shown(*second);
  AAX_IHeadlessView* reopened = host.OpenHeadless(1.f, 1.f);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(DifferingPixels(shown, ViewPicture(*reopened)), 0);
  EXPECT_EQ(other->DeleteViewContainer(), AAX_SUCCESS);
}

TEST_F(ViewModule, ParentsItCannotUseOpenNothingAndAreTraced) {
  struct Case {
    const char* what;
    uint32_t size;
    int32_t type;
    uint64_t window;
    float drawScale, screenScale;
  };
  const uint32_t full = sizeof(AAX_SNativeParentView);
  const Case cases[] = {
      {"a short descriptor", 8, AAX_eNativeViewType_Headless, 0, 0.f, 0.f},
      {"an unknown kind", full, 7, 0, 0.f, 0.f},
      {"an X11 parent without a window", full, AAX_eNativeViewType_X11, 0, 0.f, 0.f},
      {"a negative draw scale", full, AAX_eNativeViewType_Headless, 0, -1.f, 0.f},
      {"no draw scale at all", full, AAX_eNativeViewType_Headless, 0, NAN, 0.f},
      {"a screen scale of 9", full, AAX_eNativeViewType_Headless, 0, 0.f, 9.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    module.ClearHostMessages();
    AAX_SNativeParentView parent{c.size, c.type, c.window, c.drawScale, c.screenScale, nullptr, -1};
    EXPECT_EQ(host.View().CreateViewContainer(&parent, &host.container),
              AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(parent.fHeadlessView, nullptr);
    EXPECT_EQ(host.View().SetControlHighlightInfo("1", 1, AAX_eHighlightColor_Red),
              AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_THAT(module.HostMessages(), ElementsAre(HasSubstr("trace: CreateViewContainer:")));
  }
  EXPECT_EQ(host.ViewSize(), kUnscaled);
}

// A host built before the descriptor told the view's connection passes a shorter one: it opens,
// and nothing is written past its end. A full one reports no connection for a headless view.
TEST_F(ViewModule, DescriptorWithoutTheConnectionFieldStillOpens) {
  AAX_SNativeParentView parent{};
  parent.fSize = offsetof(AAX_SNativeParentView, fX11ConnectionFd);
  parent.fType = AAX_eNativeViewType_Headless;
  parent.fX11ConnectionFd = 12345; // stands for memory past the shorter descriptor
  EXPECT_EQ(host.View().CreateViewContainer(&parent, &host.container), AAX_SUCCESS);
  EXPECT_NE(parent.fHeadlessView, nullptr);
  EXPECT_EQ(parent.fX11ConnectionFd, 12345);
  EXPECT_EQ(host.View().DeleteViewContainer(), AAX_SUCCESS);

  parent.fSize = sizeof parent;
  EXPECT_EQ(host.View().CreateViewContainer(&parent, &host.container), AAX_SUCCESS);
  EXPECT_EQ(parent.fX11ConnectionFd, -1);
}

TEST_F(ViewModule, X11ParentWithoutADisplayOpensNothing) {
  const char* saved = std::getenv("DISPLAY");
  const std::string previous = saved ? saved : "";
  setenv("DISPLAY", ":65000", 1); // no server there
  AAX_SNativeParentView parent{
      sizeof parent, AAX_eNativeViewType_X11, 0x400001, 2.f, 0.f, nullptr, -1};
  const AAX_Result result = host.View().CreateViewContainer(&parent, &host.container);
  saved ? setenv("DISPLAY", previous.c_str(), 1) : unsetenv("DISPLAY");
  EXPECT_EQ(result, AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_THAT(module.HostMessages(), ElementsAre(HasSubstr(":65000")));
  EXPECT_EQ(host.ViewSize(), kUnscaled); // the requested scale was not kept
  ASSERT_NE(host.OpenHeadless(), nullptr);
  EXPECT_EQ(host.ViewSize(), kUnscaled);
}

TEST_F(ViewModule, PictureIsWrittenWholeOrNotAtAll) {
  AAX_IHeadlessView* view = host.OpenHeadless();
  ASSERT_NE(view, nullptr);
  velmtest::TempDir dir;
  char error[128] = "";
  const std::string missing = dir / "no-such-folder/editor.png";
  EXPECT_EQ(view->WritePicturePNG(missing.c_str(), error, sizeof error),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_THAT(error, HasSubstr("editor.png"));
  char tiny[4] = "xyz";
  EXPECT_EQ(view->WritePicturePNG("", tiny, sizeof tiny), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(tiny[3], '\0'); // cut to fit, terminated

  ASSERT_EQ(view->WritePicturePNG((dir / "editor.png").c_str(), error, sizeof error), AAX_SUCCESS);
  EXPECT_THAT(dir.List(), ElementsAre("editor.png"));
  std::ifstream png(dir / "editor.png", std::ios::binary);
  char signature[8] = {};
  png.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");

  uint32_t pixels[4];
  EXPECT_EQ(view->ReadPicture(pixels, 2, 2), AAX_ERROR_INVALID_ARGUMENT); // not the picture's size
}

} // namespace
