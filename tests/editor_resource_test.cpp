// Resource lookup: candidate scales, the three places in order, the extension rule, the Music
// folder, and bitmaps and fonts loaded through a graphics context. Every file is a fixture of
// the test's own in a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "EditorRig.h"
#include "ResourceLookup.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;

// Each order starts at the target itself and tries every other scale once: from 1 it goes up to 3
// before 2, from 2 it goes up to 3 before falling back to 1, and from 3 it only goes down.
TEST(CandidateScales, FollowTheSearchOrderForEachTarget) {
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {1, {1, 3, 2}}, {2, {2, 3, 1}}, {3, {3, 2, 1}}};
  for (const auto& [target, order] : cases)
    EXPECT_EQ(CandidateScales(target), order) << "target " << target;
}

// Scale 1 leaves the name as it is. The third case shows that a dot in a folder name is not taken
// as the extension, and that the extension keeps its case.
TEST(ScaledResourceName, InsertsTheScaleBeforeTheExtension) {
  EXPECT_EQ(ScaledResourceName("SKNOB.png", 1), "SKNOB.png");
  EXPECT_EQ(ScaledResourceName("SKNOB.png", 2), "SKNOB@2x.png");
  EXPECT_EQ(ScaledResourceName("dir.v2/KNOB.PNG", 3), "dir.v2/KNOB@3x.PNG");
}

// A bundle and a shared location of the test's own. Bundle files are 10 units wide per frame,
// shared ones 12, so the width tells where a bitmap came from.
class ResourceLookupTest : public ::testing::Test {
protected:
  static constexpr int kBundleFrameW = 10;
  static constexpr int kSharedFrameW = 12;
  // Both locations share the frame height, so only the width tells where a bitmap came from. Each
  // strip holds kFrames frames side by side.
  static constexpr int kFrameH = 8;
  static constexpr int kFrames = 2;

  // The bundle ID carries the test's name, so every test registers a bundle of its own. HOME is
  // moved into the temporary folder so the Music folder resolves there, and
  // home/Music/VELMTest/Resources matches the "VELMTest" sub path set below. XDG_CONFIG_HOME
  // points at a folder with no user-dirs file until a test writes one.
  void SetUp() override {
    bundleID =
        "test.velm." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    bundleResources = MakeRegisteredBundle(fs::path(dir.Path()) / "bundles", bundleID);
    home = fs::path(dir.Path()) / "home";
    sharedResources = home / "Music" / "VELMTest" / "Resources";
    fs::create_directories(sharedResources);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fs::path(dir.Path()) / "config").c_str(), 1);
    ui.reset(MakeGraphics(plug, 240, 657, 60, 1.f));
    ui->SetBundleID(bundleID.c_str());
    ui->SetSharedResourcesSubPath("VELMTest");
  }

  void AddStrip(const fs::path& folder, int frameW, int scale) {
    WriteStripPng(folder / ScaledResourceName("KNOB.png", scale), frameW * scale, kFrameH * scale,
                  kFrames);
  }

  TempDir dir;
  std::string bundleID;
  fs::path bundleResources, sharedResources, home;
  RecordingPlug plug;
  std::unique_ptr<IGraphics> ui;
};

TEST_F(ResourceLookupTest, TheFirstCandidateFoundWins) {
  struct Case {
    const char* what;
    std::vector<int> bundleScales, sharedScales;
    float screenScale;
    int frameW, fileScale; // expected; fileScale 0: the empty bitmap
  };
  // Scale outranks place. In the case "a scale in the bundle before a better one shared", target 1
  // tries scale 1 first in every place, so the shared KNOB.png wins before the bundle's @2x file
  // is ever considered.
  const Case cases[] = {
      {"scale 1 beside scale 2, screen 1", {1, 2}, {}, 1.f, kBundleFrameW, 1},
      {"only scale 2, screen 1", {2}, {}, 1.f, kBundleFrameW, 2},
      {"only scale 3, screen 1: 3 before 2", {3, 2}, {}, 1.f, kBundleFrameW, 3},
      {"all three, screen 2", {1, 2, 3}, {}, 2.f, kBundleFrameW, 2},
      {"no scale 2, screen 2: 3 before 1", {1, 3}, {}, 2.f, kBundleFrameW, 3},
      {"screen 1.5 rounds up to 2", {1, 2}, {}, 1.5f, kBundleFrameW, 2},
      {"bundle before shared location", {1}, {1}, 1.f, kBundleFrameW, 1},
      {"shared location when the bundle lacks it", {}, {1}, 1.f, kSharedFrameW, 1},
      {"a scale in the bundle before a better one shared", {2}, {1}, 1.f, kSharedFrameW, 1},
      {"nowhere", {}, {}, 1.f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are emptied before each case, so strips from an earlier case can't be found.
    fs::remove_all(bundleResources);
    fs::remove_all(sharedResources);
    fs::create_directories(bundleResources);
    fs::create_directories(sharedResources);
    for (int s : c.bundleScales)
      AddStrip(bundleResources, kBundleFrameW, s);
    for (int s : c.sharedScales)
      AddStrip(sharedResources, kSharedFrameW, s);
    ui.reset(MakeGraphics(plug, 240, 657, 60, 1.f)); // a fresh image cache
    ui->SetBundleID(bundleID.c_str());
    ui->SetSharedResourcesSubPath("VELMTest");
    ui->SetScreenScale(c.screenScale);

    const IBitmap bitmap = ui->LoadBitmap("KNOB.png", kFrames);
    EXPECT_EQ(bitmap.GetScale(), c.fileScale);
    EXPECT_EQ(bitmap.FW(), c.frameW);
    // When nothing is found the bitmap has scale 0 and both frame sizes are 0.
    EXPECT_EQ(bitmap.FH(), c.fileScale ? kFrameH : 0);
  }
}

// On disk the file is BG.PNG, while the request asks for BG.png with type "PNG". The path returned
// is the spelling found on disk. An empty name finds nothing.
TEST_F(ResourceLookupTest, ExtensionIsComparedWithoutCase) {
  std::ofstream(bundleResources / "BG.PNG") << "x";
  std::string path;
  EXPECT_TRUE(LocateResource("BG.png", "PNG", path, bundleID, "VELMTest"));
  EXPECT_EQ(path, (bundleResources / "BG.PNG").string());
  // A type other than the name's own extension never matches in the bundle.
  EXPECT_FALSE(LocateResource("BG.png", "jpg", path, bundleID, "VELMTest"));
  EXPECT_FALSE(LocateResource("", "png", path, bundleID, "VELMTest"));
}

// The file is in neither the bundle nor the shared folder. Its full path is still found as given,
// once both of those places have missed, and LoadBitmap accepts the same path.
TEST_F(ResourceLookupTest, TheNameItselfIsTheLastPlace) {
  const fs::path elsewhere = fs::path(dir.Path()) / "elsewhere" / "PANEL.png";
  WriteStripPng(elsewhere, 4, 4, 1);
  std::string path;
  ASSERT_TRUE(LocateResource(elsewhere.string(), "png", path, bundleID, "VELMTest"));
  EXPECT_EQ(path, elsewhere.string());
  EXPECT_TRUE(ui->LoadBitmap(elsewhere.c_str()).IsValid());
}

// With no user-dirs file the folder is HOME/Music. Once XDG_MUSIC_DIR names $HOME/Tunes, the
// result follows it, and the shared lookup reads from Tunes too: the loaded frame width is the
// shared 12.
TEST_F(ResourceLookupTest, MusicFolderComesFromUserDirs) {
  EXPECT_EQ(GetUserMusicFolder(), (home / "Music").string());
  fs::create_directories(fs::path(dir.Path()) / "config");
  std::ofstream(fs::path(dir.Path()) / "config" / "user-dirs.dirs")
      << "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
  EXPECT_EQ(GetUserMusicFolder(), (home / "Tunes").string());

  WriteStripPng(home / "Tunes" / "VELMTest" / "Resources" / "KNOB.png", kSharedFrameW, kFrameH, 1);
  EXPECT_EQ(ui->LoadBitmap("KNOB.png").FW(), kSharedFrameW);
}

// The request asks for 51 frames, but the empty bitmap reports 0 frames and 0 sizes.
TEST_F(ResourceLookupTest, UndecodableExtensionLoadsTheEmptyBitmap) {
  std::ofstream(bundleResources / "KNOB.txt") << "not a picture";
  const IBitmap bitmap = ui->LoadBitmap("KNOB.txt", 51);
  EXPECT_FALSE(bitmap.IsValid());
  EXPECT_EQ(bitmap.W(), 0);
  EXPECT_EQ(bitmap.N(), 0);
  EXPECT_EQ(bitmap.FW(), 0); // no division by the zero frame count
  EXPECT_EQ(bitmap.FH(), 0);
}

// The extension is one that can be decoded; the content is not.
TEST_F(ResourceLookupTest, CorruptImageLoadsTheEmptyBitmap) {
  std::ofstream(bundleResources / "KNOB.png") << "not a picture";
  EXPECT_FALSE(ui->LoadBitmap("KNOB.png", 2).IsValid());
}

TEST_F(ResourceLookupTest, OneImagePerNameAndFileScaleIsShared) {
  AddStrip(bundleResources, kBundleFrameW, 2);
  const IBitmap first = ui->LoadBitmap("KNOB.png", kFrames, false, 1);
  const IBitmap second = ui->LoadBitmap("KNOB.png", kFrames, false, 1);
  const IBitmap atTwo = ui->LoadBitmap("KNOB.png", kFrames, false, 2);
  ASSERT_TRUE(first.IsValid());
  EXPECT_EQ(first.GetAPIBitmap(), second.GetAPIBitmap());
  EXPECT_EQ(first.GetAPIBitmap(), atTwo.GetAPIBitmap());

  // A second context decodes its own.
  std::unique_ptr<IGraphics> other(MakeGraphics(plug, 240, 657, 60, 1.f));
  other->SetBundleID(bundleID.c_str());
  EXPECT_NE(other->LoadBitmap("KNOB.png", kFrames).GetAPIBitmap(), first.GetAPIBitmap());
}

// No font file exists at first, so loading fails. After a copy into the shared folder it loads. A
// bundle file that is not a font fails, just as a corrupt image does.
TEST_F(ResourceLookupTest, FontIsFoundLikeAnImage) {
  EXPECT_FALSE(ui->LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  fs::copy_file(fs::path(VELM_TEST_ART_DIR) / "Roboto-Regular.ttf",
                sharedResources / "Roboto-Regular.ttf");
  EXPECT_TRUE(ui->LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  std::ofstream(bundleResources / "Broken.ttf") << "not a font";
  EXPECT_FALSE(ui->LoadFont("Broken", "Broken.ttf"));
}

} // namespace
} // namespace velmtest
