// The editor as VELM builds it: the graphics context, the control list and its rectangles at
// every scale, the values it opens with, the corner resizer's square, the empty bitmap, and the
// picture: which frame each knob shows, what lies on top of what, the window's pixel size.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AAXEditorDelegate.h"
#include "EditorRig.h"
#include "VELM.h"
#include "VELMLayout.h"
#include "VELMParams.h"
#include "controls/IBKnobControl.h"
#include "controls/IBSwitchControl.h"
#include "controls/IBitmapControl.h"
#include "controls/IBubbleControl.h"
#include "controls/ICornerResizerControl.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;

namespace layout = velm::layout;

// Opens the editor through the AAX editor delegate over a VELM instance and checks what it builds.
// It checks the graphics context's size, frame rate and scale limits, and the six controls with
// rectangles taken from the layout table at each screen and draw scale. It also checks the values
// the controls open with, the corner resizer and bubble, and the drawn pixels, compared with the
// built art blended by Over. The fixture registers a built art bundle in its own temporary
// directory before each test body runs. Draw scale set on one editor is kept by the instance, so
// later editors over it reopen at that scale. The last test runs with no registered art and
// expects empty rectangles.
IRECT RectOf(const layout::ControlEntry& e) {
  return IRECT(static_cast<float>(e.left), static_cast<float>(e.top), static_cast<float>(e.Right()),
               static_cast<float>(e.Bottom()));
}

// Members are built in declaration order: the temporary directory first, then the instance, then
// the delegate that takes the instance. SetUp then registers the art under that directory, so each
// test reads its own copy.
class EditorLayoutTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterBuiltArtBundle(fs::path(dir.Path())); }
  TempDir dir;
  VELM instance{iplug::InstanceInfo{}};
  iplug::AAXEditorDelegate plug{instance};
};

TEST_F(EditorLayoutTest, MakeGraphicsCreatesTheContextVELMDescribes) {
  // The factory returns a raw IGraphics and no window is opened, so the unique_ptr owns it for the
  // test.
  std::unique_ptr<IGraphics> ui(plug.mMakeGraphicsFunc());
  EXPECT_EQ(ui->Width(), 240);
  EXPECT_EQ(ui->Height(), 657);
  EXPECT_EQ(ui->FPS(), 60);
  EXPECT_FLOAT_EQ(ui->GetDrawScale(), 1.f);
  // Draw scale may go from half to double size; the scale tests below use both ends.
  EXPECT_FLOAT_EQ(ui->GetMinScale(), 0.5f);
  EXPECT_FLOAT_EQ(ui->GetMaxScale(), 2.f);
  EXPECT_STREQ(ui->GetBundleID(), plug.GetBundleID());
  EXPECT_STREQ(ui->GetSharedResourcesSubPath(), "VELM");
  EXPECT_EQ(&ui->GetDelegate(), &plug);
}

TEST_F(EditorLayoutTest, LayoutAttachesTheControlsInOrder) {
  OpenEditor editor(plug);
  IGraphics& ui = editor.UI();
  // The background is control 0, and layout-table entry i is control i + 1; the resizer and bubble
  // are not counted in NControls.
  ASSERT_EQ(ui.NControls(), 6);
  auto* background = dynamic_cast<IBitmapControl*>(ui.GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background, ui.GetBackgroundControl());
  EXPECT_EQ(background->GetRECT(), IRECT(0, 0, 240, 657));
  EXPECT_EQ(background->GetParamIdx(), kNoParameter);

  for (int i = 0; i < layout::kNumControls; ++i) {
    SCOPED_TRACE(i);
    const layout::ControlEntry& e = layout::kControls[i];
    IControl* c = ui.GetControl(i + 1);
    // The built art's frames have the sizes the table gives.
    EXPECT_EQ(c->GetRECT(), RectOf(e));
    EXPECT_EQ(c->GetParamIdx(), e.paramIdx);
    EXPECT_EQ(c->GetTag(), kNoTag);
    EXPECT_EQ(c->GetGroup(), "");
    // The table's kind decides which class the control must be, and which checks apply to it.
    if (e.kind == layout::ControlKind::Knob) {
      auto* knob = dynamic_cast<IBKnobControl*>(c);
      ASSERT_NE(knob, nullptr);
      EXPECT_EQ(knob->GetBitmap().N(), e.nFrames);
      EXPECT_DOUBLE_EQ(knob->GetGearing(), 4.0);
      // Knobs carry an action function and switches none; every knob has the same gearing whatever
      // its frame count.
      EXPECT_TRUE(c->GetActionFunction());
    } else {
      auto* sw = dynamic_cast<IBSwitchControl*>(c);
      ASSERT_NE(sw, nullptr);
      EXPECT_EQ(sw->GetNStates(), 2);
      EXPECT_FALSE(c->GetActionFunction());
    }
  }
  // The three small knobs share one image.
  EXPECT_EQ(dynamic_cast<IBKnobControl*>(ui.GetControl(1))->GetBitmap().GetAPIBitmap(),
            dynamic_cast<IBKnobControl*>(ui.GetControl(3))->GetBitmap().GetAPIBitmap());

  ASSERT_NE(ui.GetCornerResizer(), nullptr);
  // Scale mode with layout-on-resize off: a drag rescales the drawing while the rectangles stay in
  // layout units, as RectanglesKeepTheirPlaceAtEveryScale expects.
  EXPECT_EQ(ui.GetCornerResizer()->GetMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(ui.GetCornerResizer()->GetLayoutOnResize());
  ASSERT_NE(ui.GetBubbleControl(), nullptr);
  // The bubble exists from the start but stays hidden until something shows it.
  EXPECT_EQ(ui.GetBubbleControl()->GetState(), IBubbleControl::EState::Hidden);
  EXPECT_TRUE(ui.MouseOverEnabled());
  EXPECT_FALSE(ui.MultiTouchEnabled());
}

TEST_F(EditorLayoutTest, OpeningAnOpenEditorKeepsIt) {
  OpenEditor editor(plug);
  // OpenWindow on an editor that is already open returns the same view and attaches nothing again:
  // still six controls, not twelve.
  EXPECT_EQ(plug.OpenWindow(nullptr), &editor.View());
  EXPECT_EQ(editor.UI().NControls(), 6);
}

TEST_F(EditorLayoutTest, RectanglesKeepTheirPlaceAtEveryScale) {
  // Each pair is screen scale, then draw scale; 0.5 and 2 are the context's draw-scale limits.
  for (auto [screenScale, drawScale] :
       {std::pair{1.f, 0.5f}, {1.f, 1.5f}, {1.f, 2.f}, {2.f, 1.f}, {3.f, 1.f}}) {
    SCOPED_TRACE(testing::Message() << "screen " << screenScale << " draw " << drawScale);
    OpenEditor editor(plug, screenScale, drawScale);
    for (int i = 0; i < layout::kNumControls; ++i)
      EXPECT_EQ(editor.UI().GetControl(i + 1)->GetRECT(), RectOf(layout::kControls[i]));
    // The bitmap's scale follows the screen scale only, which picks the @2x or @3x art. At screen
    // 1 with draw scale 2, the 1x art is still loaded.
    EXPECT_EQ(dynamic_cast<IBKnobControl*>(editor.ControlOf(kAmount))->GetBitmap().GetScale(),
              static_cast<int>(screenScale));
  }
}

TEST_F(EditorLayoutTest, CornerResizerKeepsTwentyWindowPoints) {
  // The side in layout units is 20 divided by the draw scale, so on screen it stays 20 points: 0.5
  // gives 40 and 2 gives 10, in the bottom-right corner of the 240 x 657 layout.
  for (auto [drawScale, side] : {std::pair{0.5f, 40.f}, {1.f, 20.f}, {2.f, 10.f}}) {
    OpenEditor editor(plug, 1.f, drawScale);
    EXPECT_EQ(editor.UI().GetCornerResizer()->GetRECT(), IRECT(240 - side, 657 - side, 240, 657))
        << "draw scale " << drawScale;
  }
}

TEST_F(EditorLayoutTest, OpensShowingTheParameterValues) {
  // The values are set before the editor opens, so the controls must read them as they are
  // attached.
  instance.GetParam(kAmount)->Set(2.5);
  instance.GetParam(kVolume)->Set(-9.0);
  instance.GetParam(kBypass)->Set(0.0);
  OpenEditor editor(plug);
  // ControlOf(i) is the control bound to parameter i; its value is the parameter's normalized
  // value, not the plain value set above.
  const double expected[kNumParams] = {0.25, 0.5, 1.0, 0.25, 0.0};
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_DOUBLE_EQ(editor.ControlOf(i)->GetValue(), expected[i]) << "parameter " << i;
}

TEST_F(EditorLayoutTest, ReopensAtTheRememberedScale) {
  {
    // Draw scale 1.5 makes the editor 240 × 1.5 = 360 wide and 657 × 1.5 = 985.5 tall, truncated
    // to 985.
    OpenEditor editor(plug, 1.f, 1.5f);
    EXPECT_EQ(instance.GetEditorWidth(), 360); // the instance answers the host's size question
    EXPECT_EQ(instance.GetEditorHeight(), 985);
  }
  // The instance remembers, not the editor's delegate: a new view over it reopens the same.
  iplug::AAXEditorDelegate fresh{instance};
  // Draw scale 0 leaves the choice to the instance: 1.5 remembered here, 1 for a new instance
  // below.
  OpenEditor again(fresh, 1.f, 0.f);
  EXPECT_FLOAT_EQ(again.UI().GetDrawScale(), 1.5f);
  // The resizer follows the remembered scale too: 20 / 1.5 ≈ 13.333 units.
  EXPECT_NEAR(again.UI().GetCornerResizer()->GetRECT().W(), 20.f / 1.5f, 1e-4);
  EXPECT_EQ(instance.GetEditorWidth(), 360);
  // A second instance remembers nothing of the first, so it opens at scale 1.
  VELM second{iplug::InstanceInfo{}};
  iplug::AAXEditorDelegate secondEditor{second};
  OpenEditor other(secondEditor, 1.f, 0.f);
  EXPECT_FLOAT_EQ(other.UI().GetDrawScale(), 1.f);
}

// Blends straight-alpha `top` over opaque `bottom`; both 0xAARRGGBB.
uint32_t Over(uint32_t top, uint32_t bottom) {
  // Alpha comes from the top byte; the result starts opaque because the bottom is opaque.
  const uint32_t a = top >> 24;
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const uint32_t t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
    // Rounded per-channel blend. For example, t = 255, b = 0 and a = 128 give (32640 + 0 + 127) /
    // 255 = 128.
    out |= ((t * a + b * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// Each of the four bytes is compared on its own, so one channel's error cannot hide in another.
// ASSERT_NEAR returns from this helper at the first bad byte, not from the calling test.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const std::string& where) {
  for (int shift : {24, 16, 8, 0}) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    ASSERT_NEAR(a, e, tolerance) << where << std::hex << " actual " << actual << " expected "
                                 << expected;
  }
}

// Run once for each screen scale the instantiation gives: 1 and 2.
class KnobPictureTest : public EditorLayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(KnobPictureTest, KnobShowsTheFrameOfItsValue) {
  const int screenScale = GetParam();
  const std::string suffix = screenScale == 1 ? "" : "@" + std::to_string(screenScale) + "x";
  const fs::path art(VELM_TEST_ART_DIR);
  const PngImage strip(art / ("SKNOB" + suffix + ".png"));
  const PngImage panel(art / ("BG" + suffix + ".png"));
  const IRECT knob = RectOf(layout::ControlFor(kAmount));
  // A frame is 60 layout units tall; in the strip file it is 60 × screen scale rows.
  constexpr int kFramePx = 60;

  bool framesDiffer = false;
  // Samples drawn at value 0 are kept so that frame 51 can be shown to differ from frame 1.
  uint32_t firstFrame[5][5] = {};
  OpenEditor editor(plug, static_cast<float>(screenScale));
  // Frames count from 1 and the value is expected to round to one of 50 steps: 0.5 × 50 = 25 gives
  // frame 26. The pair 0.0099 and 0.0101 (0.495 and 0.505 steps) sits on either side of the first
  // rounding edge.
  for (auto [value, frame] : {std::pair{0.0, 1}, {0.5, 26}, {1.0, 51}, {0.0099, 1}, {0.0101, 2}}) {
    // A restore on the editor's thread reaches the open editor through the instance at once.
    instance.GetParam(kAmount)->Set(instance.GetParam(kAmount)->FromNormalized(value));
    // The plain value comes from the normalized one, and OnRestoreState carries it to the open
    // editor before DrawAll redraws.
    instance.OnRestoreState();
    editor.UI().DrawAll();
    for (int gy = 0; gy < 5; ++gy)
      for (int gx = 0; gx < 5; ++gx) {
        // A 5 x 5 grid of samples 12 units apart, starting 6 in, inside the 60-unit frame; at
        // screen scale 2 the point (6, 6) is pixel (12, 12).
        const int px = (gx * 12 + 6) * screenScale, py = (gy * 12 + 6) * screenScale;
        // Window pixel is the knob's left or top edge in units times the screen scale, plus the
        // offset inside the frame.
        const int wx = static_cast<int>(knob.L) * screenScale + px;
        const int wy = static_cast<int>(knob.T) * screenScale + py;
        const uint32_t expected =
            Over(strip.At(px, (frame - 1) * kFramePx * screenScale + py), panel.At(wx, wy));
        const uint32_t actual = editor.View().PixelAt(wx, wy);
        ExpectNear(actual, expected, 2, "value " + std::to_string(value));
        // Value 0 is first in the list, so firstFrame is filled before the frame-51 pass compares
        // against it.
        if (value == 0.0)
          firstFrame[gy][gx] = actual;
        else if (frame == 51 && actual != firstFrame[gy][gx])
          framesDiffer = true;
      }
  }
  EXPECT_TRUE(framesDiffer) << "the first and last frames look alike: the check proves nothing";
}

INSTANTIATE_TEST_SUITE_P(ScreenScales, KnobPictureTest, ::testing::Values(1, 2));

TEST_F(EditorLayoutTest, SwitchShowsItsFrame) {
  const fs::path art(VELM_TEST_ART_DIR);
  // Bypass 1 shows the second frame and 0 the first; a new editor is opened for each value.
  for (auto [bypass, frame] : {std::pair{1.0, 2}, {0.0, 1}}) {
    instance.GetParam(kBypass)->Set(bypass);
    OpenEditor editor(plug);
    // The switch starts at 40, 312 and its frames are 60 tall, so its centre in a frame is 20, 30
    // in BUTTON.png.
    const int x = 40 + 20, y = 312 + 30; // centre
    ExpectNear(editor.View().PixelAt(x, y),
               Over(PngPixel(art / "BUTTON.png", 20, (frame - 1) * 60 + 30),
                    PngPixel(art / "BG.png", x, y)),
               2, "bypass " + std::to_string(bypass));
  }
}

TEST_F(EditorLayoutTest, PictureCoversExactlyTheWindow) {
  // Window pixels are the 240 x 657 layout times both scales, truncated: 657 × 1.5 = 985.5 gives
  // 985, and 657 × 0.5 = 328.5 gives 328.
  for (auto [screenScale, drawScale, w, h] : {std::tuple{1.f, 1.f, 240, 657},
                                              {2.f, 1.f, 480, 1314},
                                              {1.f, 1.5f, 360, 985},
                                              {1.f, 0.5f, 120, 328}}) {
    OpenEditor editor(plug, screenScale, drawScale);
    EXPECT_EQ(editor.View().PixelWidth(), w);
    EXPECT_EQ(editor.View().PixelHeight(), h);
    // Width in points depends on the draw scale alone: 240 × 1.5 = 360, while screen scale 2 still
    // gives 240.
    EXPECT_EQ(editor.View().WidthPt(), static_cast<int>(240 * drawScale));
    // The background reaches every edge: no transparent pixel at the corners.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_EQ(editor.View().PixelAt(x, y) >> 24, 0xFFu) << x << "," << y;
  }
}

TEST_F(EditorLayoutTest, BackgroundUnderEverythingBubbleAndResizerOnTop) {
  OpenEditor editor(plug);
  IGraphics& ui = editor.UI();
  const fs::path art(VELM_TEST_ART_DIR);
  // The corner resizer's translucent triangle darkens the background a little.
  const uint32_t panel = PngPixel(art / "BG.png", 238, 655);
  ExpectNear(editor.View().PixelAt(238, 655), Over(0x0A000000u, panel), 1, "corner resizer");

  // A bubble shown over the Area knob hides it under its white body.
  IControl* area = editor.ControlOf(kArea);
  // The bubble is anchored at the knob's horizontal centre, 20 units below its bottom edge.
  ui.GetBubbleControl()->ShowBubble(area, "x", area->GetRECT().MW(), area->GetRECT().B + 20.f);
  // The view's clock moves on 300 ms before the draw, so the bubble is on screen when sampled.
  editor.View().AdvanceMs(300);
  ui.DrawAll();
  // The body is the bubble box inset by kBodyInset. The sample sits 4 units inside its lower-left
  // corner, with a wide tolerance of 40.
  const IRECT body = ui.GetBubbleControl()->GetBubbleBox().GetPadded(-IBubbleControl::kBodyInset);
  // If the body missed the knob, the white sample would say nothing about which lies on top.
  ASSERT_TRUE(body.Intersects(area->GetRECT()));
  const uint32_t underBubble = editor.PixelAtUnits(body.L + 4.f, body.B - 4.f);
  ExpectNear(underBubble, 0xFFFFFFFFu, 40, "bubble body over the knob");
}

TEST_F(EditorLayoutTest, NewScreenScaleReloadsBitmapsInPlace) {
  OpenEditor editor(plug);
  IGraphics& ui = editor.UI();
  auto* volume = dynamic_cast<IBKnobControl*>(editor.ControlOf(kVolume));
  ASSERT_EQ(volume->GetBitmap().GetScale(), 1);
  // The new screen scale reloads the bitmap inside the same control: the pointer taken before
  // stays valid and its rectangle stays unchanged.
  ui.SetScreenScale(2.f);
  EXPECT_EQ(volume->GetBitmap().GetScale(), 2);
  EXPECT_EQ(volume->GetRECT(), RectOf(layout::ControlFor(kVolume)));
  // 240 points × screen scale 2 = 480 pixels.
  EXPECT_EQ(editor.View().PixelWidth(), 480);
  EXPECT_EQ(plug.GetEditorWidth(), 240); // the window keeps its size in points
}

TEST_F(EditorLayoutTest, HostHighlightDrawsADotInTheControlsCorner) {
  OpenEditor editor(plug);
  IGraphics& ui = editor.UI();
  const IRECT volume = editor.ControlOf(kVolume)->GetRECT();
  const uint32_t before = editor.PixelAtUnits(volume.R - 5.f, volume.T + 5.f);
  // Colour index 1 is expected to draw pure blue 5 units in from the top-right corner.
  ui.SetControlHighlight(kVolume, true, 1); // blue
  editor.View().AdvanceMs(20);
  EXPECT_EQ(editor.PixelAtUnits(volume.R - 5.f, volume.T + 5.f), 0xFF0000FFu);
  ui.SetControlHighlight(kVolume, false, 7); // an unknown colour keeps the previous one
  EXPECT_EQ(editor.ControlOf(kVolume)->GetHighlightColor(), IColor(255, 0, 0, 255));
  editor.View().AdvanceMs(20);
  // Turning the highlight off brings back the pixel sampled before it was on.
  EXPECT_EQ(editor.PixelAtUnits(volume.R - 5.f, volume.T + 5.f), before);
}

TEST(EditorWithoutArt, OpensWithEmptyControls) {
  TempDir dir;
  // HOME points into the empty temporary directory, and no art bundle is registered for this test.
  setenv("HOME", (fs::path(dir.Path()) / "home").c_str(), 1);
  RecordingPlug plug;
  const auto makeGraphics = plug.mMakeGraphicsFunc;
  // The original factory is captured by value and called inside; the new bundle ID matches no art.
  plug.mMakeGraphicsFunc = [makeGraphics]() {
    IGraphics* ui = makeGraphics();
    ui->SetBundleID("test.velm.no-art");
    return ui;
  };
  OpenEditor editor(plug);
  IGraphics& ui = editor.UI();
  ASSERT_EQ(ui.NControls(), 6);
  for (int i = 0; i < ui.NControls(); ++i) {
    // With no bitmaps, every control, the background too, gets an empty rectangle.
    EXPECT_TRUE(ui.GetControl(i)->GetRECT().Empty()) << "control " << i;
  }
  // Empty but still placed: the knob's left edge is the table's 115.
  EXPECT_EQ(editor.ControlOf(kAmount)->GetRECT().L, 115.f);
  EXPECT_EQ(editor.View().PixelWidth(), 240);
  // A press where the knob would be finds nothing to capture.
  editor.View().Press(145, 99);
  EXPECT_EQ(ui.GetCapturedControl(), nullptr);
  editor.View().Release();
}

} // namespace
} // namespace velmtest
