// The headless snapshot: the picture's size, scripted actions, and the file written whole or
// not at all.

#include <gtest/gtest.h>

#include "EditorRig.h"
#include "VELM.h"
#include "VELMParams.h"
#include "drawing/Stb.h"
#include "platform/headless/EditorSnapshot.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;

class SnapshotTest : public ::testing::Test {
protected:
  // The editor's art is registered under the temporary folder so the snapshot can find its images.
  void SetUp() override { RegisterBuiltArtBundle(fs::path(dir.Path())); }
  // Reads only the PNG header. Returns the width and passes the height back through h.
  int PngSize(const fs::path& file, int& h) {
    int w = 0, n = 0;
    stbi_info(file.c_str(), &w, &h, &n);
    return w;
  }
  TempDir dir;
  VELM plug{iplug::InstanceInfo{}};
};

// The picture is 240 by 657 times the draw scale times the screen scale. At 1.5, 657 times 1.5 is
// 985.5, and the expected 985 shows the height is rounded down. No .tmp file may remain, and the
// editor must be closed after each render.
TEST_F(SnapshotTest, PictureIsTheWindowAtTheScreenScale) {
  for (auto [drawScale, screenScale, w, h] :
       {std::tuple{1.f, 1.f, 240, 657}, {1.5f, 1.f, 360, 985}, {1.f, 2.f, 480, 1314}}) {
    const fs::path file = fs::path(dir.Path()) / "editor.png";
    std::string error;
    SnapshotOptions options;
    options.drawScale = drawScale;
    options.screenScale = screenScale;
    ASSERT_TRUE(RenderEditorSnapshot(plug, options, file.string(), error)) << error;
    int height = 0;
    EXPECT_EQ(PngSize(file, height), w);
    EXPECT_EQ(height, h);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_EQ(plug.GetUI(), nullptr); // closed again
  }
}

// Dragging Amount by 24 brings it to 1.0, and five wheel steps down bring Volume to -1.8. The
// Advance action names no parameter (-1) and comes last, so the picture is taken after it.
TEST_F(SnapshotTest, ActionsEditTheInstanceAndShowTheBubble) {
  SnapshotOptions options;
  options.actions = {{PointerAction::Kind::Drag, kAmount, 24.0},
                     {PointerAction::Kind::Click, kBypass, 0.0},
                     {PointerAction::Kind::Wheel, kVolume, -5.0},
                     {PointerAction::Kind::Advance, -1, 100.0}};
  const fs::path file = fs::path(dir.Path()) / "edited.png";
  std::string error;
  ASSERT_TRUE(RenderEditorSnapshot(plug, options, file.string(), error)) << error;
  EXPECT_DOUBLE_EQ(plug.GetParam(kAmount)->Value(), 1.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(kBypass)->Value(), 0.0);
  EXPECT_NEAR(plug.GetParam(kVolume)->Value(), -1.8, 1e-9);
  // The Volume bubble's white body (x 90..150, y 398..418) above the knob, beside its text.
  const uint32_t body = PngPixel(file, 92, 401);
  // The channel in bits 16 to 23 must be near full, as on the bubble's white body.
  EXPECT_GE((body >> 16) & 0xFF, 230u);
}

// A folder that doesn't exist fails with a message and leaves no file. An action on parameter 17
// fails, the error names 17, and the editor is still closed afterwards.
TEST_F(SnapshotTest, FailuresAreReportedAndLeaveNoFile) {
  std::string error;
  const fs::path file = fs::path(dir.Path()) / "missing-folder" / "editor.png";
  EXPECT_FALSE(RenderEditorSnapshot(plug, {}, file.string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(file));

  SnapshotOptions options;
  options.actions = {{PointerAction::Kind::Click, 17, 0.0}};
  error.clear();
  EXPECT_FALSE(
      RenderEditorSnapshot(plug, options, (fs::path(dir.Path()) / "x.png").string(), error));
  EXPECT_NE(error.find("17"), std::string::npos);
  EXPECT_EQ(plug.GetUI(), nullptr);
}

} // namespace
} // namespace velmtest
