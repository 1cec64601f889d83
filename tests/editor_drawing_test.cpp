// The Cairo drawing layer: premultiplied images, frames without bleeding at any scale, the frame
// cache, the shadow's Gaussian profile, and text in the loaded font or the built-in one.

#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>
#include <memory>

#include "EditorRig.h"
#include "StbImage.h"
#include "drawing/CairoDrawing.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;

// An image surface for one test frame, freed at the end of the scope.
struct Surface {
  // The surface is owned through s and destroyed with the struct. ARGB32 keeps one 32-bit word per
  // pixel with alpha in the top byte, which is what Alpha shifts out.
  Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Surface() { cairo_surface_destroy(s); }
  uint32_t At(int x, int y) const {
    // Flushing first makes Cairo finish pending drawing into the memory before the words are read
    // directly.
    cairo_surface_flush(s);
    // Rows are stride bytes apart, and the stride can exceed four bytes per pixel, so the row
    // start uses the stride rather than the width.
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
  cairo_surface_t* s;
};

TEST(APIBitmap, ConvertsToPremultipliedWords) {
  TempDir dir;
  const fs::path file = fs::path(dir.Path()) / "pixel.png";
  const unsigned char rgba[4] = {200, 100, 50, 128};
  ASSERT_TRUE(stbi_write_png(file.c_str(), 1, 1, 4, rgba, 4));
  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image);
  cairo_surface_flush(image->GetSurface());
  // The top byte is alpha 0x80 = 128, followed by red 0x64 = 100, green 0x32 = 50 and blue 0x19 =
  // 25. These are the rounded products in the comment below.
  const uint32_t word =
      *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image->GetSurface()));
  // 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2, 50 x 128 / 255 = 25.1
  EXPECT_EQ(word, 0x80643219u);
  // A file that does not exist loads as nullptr instead of throwing, so callers must test the
  // pointer.
  EXPECT_EQ(APIBitmap::Load((fs::path(dir.Path()) / "missing.png").string(), 1), nullptr);
}

class FrameDrawingTest : public ::testing::TestWithParam<float> {};

// Each device scale given to the suite reruns this test.
TEST_P(FrameDrawingTest, FrameFillsItsSnappedRectangleWithNoNeighbourBleeding) {
  const float scale = GetParam();
  TempDir dir;
  const fs::path file = fs::path(dir.Path()) / "strip.png";
  constexpr int kFW = 7, kFH = 5, kFrames = 3;
  WriteStripPng(file, kFW, kFH, kFrames);
  const IBitmap bitmap(APIBitmap::Load(file.string(), 1), kFrames, false, "strip.png");

  Surface target(64, 64);
  CairoDrawing drawing;
  // The origin 3.3, 4.6 is fractional, so every edge has to be snapped to a device pixel.
  const IRECT dest = IRECT::MakeXYWH(3.3f, 4.6f, kFW, kFH);
  drawing.BeginFrame(target.s, scale, {IRECT(0, 0, 64, 64)});
  // The expected colour is StripColor(1) for frame 2, so frames are counted from 1.
  drawing.DrawBitmapFrame(bitmap, 2, dest);
  drawing.EndFrame();

  // Each edge rounds to its nearest pixel on its own. At scale 1.5 that gives x 4.95 → 5 to 15.45
  // → 15 and y 6.9 → 7 to 14.4 → 14. Every pixel is checked exactly: inside must be the frame's
  // colour with no neighbouring frame at the edges, and outside must stay 0.
  const int x0 = std::lround(dest.L * scale), y0 = std::lround(dest.T * scale);
  const int x1 = std::lround(dest.R * scale), y1 = std::lround(dest.B * scale);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      ASSERT_EQ(target.At(x, y), inside ? StripColor(1) : 0u) << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameDrawingTest,
                         ::testing::Values(0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f));

TEST(FrameCache, HoldsFramesForOneDeviceScale) {
  TempDir dir;
  WriteStripPng(fs::path(dir.Path()) / "strip.png", 4, 4, 3);
  const IBitmap bitmap(APIBitmap::Load((fs::path(dir.Path()) / "strip.png").string(), 1), 3, false,
                       "s");
  Surface target(32, 32);
  CairoDrawing drawing;
  const IRECT dest = IRECT::MakeXYWH(0, 0, 4, 4);
  // Scale 2 repeats and then changes to 3, yet the count stays 1 each time. A second draw at the
  // same scale adds no entry, and a new scale replaces the old entry rather than adding one.
  for (float scale : {2.f, 2.f, 3.f}) {
    drawing.BeginFrame(target.s, scale, {IRECT(0, 0, 16, 16)});
    drawing.DrawBitmapFrame(bitmap, 1, dest);
    drawing.DrawBitmapFrame(bitmap, 1, dest);
    drawing.EndFrame();
    EXPECT_EQ(drawing.NCachedFrames(), 1u) << "scale " << scale;
  }
  // Frames outside 1..N and the empty bitmap draw nothing.
  drawing.BeginFrame(target.s, 1.f, {IRECT(0, 0, 32, 32)});
  // With three frames, only 1..3 are valid, so 0 and 4 are out of range.
  drawing.DrawBitmapFrame(bitmap, 0, dest);
  drawing.DrawBitmapFrame(bitmap, 4, dest);
  drawing.DrawBitmapFrame(IBitmap(), 1, dest);
  drawing.EndFrame();
  // Pixel (1,1) was inked by the earlier frames. It reads 0 because BeginFrame clears its area,
  // and the three invalid draws add nothing.
  EXPECT_EQ(target.At(1, 1), 0u);
}

TEST(DrawingClip, OnlyTheAreaIsTouched) {
  Surface target(40, 40);
  CairoDrawing drawing;
  // At scale 2 the 20-unit square covers all 40 x 40 pixels in opaque black.
  drawing.BeginFrame(target.s, 2.f, {IRECT(0, 0, 20, 20)});
  drawing.PathClear();
  drawing.PathRoundRect(IRECT(0, 0, 20, 20), 0.f);
  drawing.PathFill(COLOR_BLACK, 1.f);
  drawing.EndFrame();
  // The area 5..10.25 by 5..10 units becomes pixels 10..20.5 by 10..20. It is widened to 10..21,
  // and BeginFrame clears it.
  drawing.BeginFrame(target.s, 2.f, {IRECT(5, 5, 10.25f, 10)}); // widened to whole pixels
  drawing.EndFrame();
  EXPECT_EQ(target.Alpha(9, 9), 255);
  EXPECT_EQ(target.Alpha(10, 10), 0);
  // Pixel (20,19) is cleared only because of the widening. Pixel (21,19) lies past it and stays
  // black.
  EXPECT_EQ(target.Alpha(20, 19), 0); // 10.25 units -> pixel 20.5, widened to 21
  EXPECT_EQ(target.Alpha(21, 19), 255);
}

TEST(Shadow, FollowsAGaussianOfHalfTheBlur) {
  // A wide shape, so its left edge is a step; blurred, the step is the Gaussian's integral.
  constexpr float kBlur = 10.f, kSigma = kBlur / 2.f;
  Surface target(200, 100);
  CairoDrawing drawing;
  drawing.BeginFrame(target.s, 1.f, {IRECT(0, 0, 200, 100)});
  // There are no offsets and the blur is 10. The left edge sits at x = 50, and the right edge at
  // 190 is far enough away not to affect the samples.
  drawing.DrawRoundRectShadow(IRECT(50, 20, 190, 80), 0.f, 0.f, 0.f, kBlur, COLOR_BLACK, 1.f);
  drawing.EndFrame();
  struct Sample {
    float offset; // from the edge, in sigmas
    double share; // of full alpha
  };
  for (const Sample& s : {Sample{-2.f, 0.0228}, Sample{-1.f, 0.1587}, Sample{0.f, 0.5},
                          Sample{1.f, 0.8413}, Sample{2.f, 0.9772}}) {
    // Pixel centre at edge + offset: the pixel whose centre is nearest.
    const int x = static_cast<int>(std::lround(50.f + s.offset * kSigma - 0.5f));
    const double measured = target.Alpha(x, 50) / 255.0;
    // The expectation is the normal CDF at the chosen pixel centre's distance d from the edge.
    // Pixel 45 has d = −4.5 and sigma 5, giving Φ(−0.9) ≈ 0.184. This way the rounding of x cannot
    // shift the expectation.
    const double expected = 0.5 * std::erfc(-((x + 0.5) - 50.0) / (kSigma * std::sqrt(2.0)));
    EXPECT_NEAR(measured, expected, 0.03) << "offset " << s.offset << " sigmas";
  }
}

class TextTest : public ::testing::Test {
protected:
  // Ink bounds (alpha > 0) inside the surface; false when nothing was drawn.
  static bool InkBounds(const Surface& s, int w, int h, IRECT& ink) {
    // Bounds start inverted so the first ink pixel sets them. If no pixel has alpha, r stays −1.
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (s.Alpha(x, y) > 0) {
          // r and b are one past the last ink pixel, so the bounds are half-open.
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        }
    ink = IRECT(l, t, r, b);
    return r >= 0;
  }
};

TEST_F(TextTest, LoadedFontIsCentredAndRasterisedAtTheDeviceSize) {
  CairoDrawing drawing;
  ASSERT_TRUE(drawing.LoadFont("Roboto-Regular",
                               (fs::path(VELM_TEST_ART_DIR) / "Roboto-Regular.ttf").string()));
  const IRECT size = drawing.MeasureText(DEFAULT_TEXT, "-18.0 dB");
  EXPECT_GT(size.W(), 40.f);
  EXPECT_LT(size.W(), 70.f);
  EXPECT_NEAR(size.H(), 16.4f, 0.5f); // Roboto's ascender to descender at 14 units

  IRECT inkAt1, inkAt2;
  for (float scale : {1.f, 2.f}) {
    Surface target(240, 80);
    // The 240 x 80 pixel surface holds the 120 x 40 unit area even at scale 2.
    drawing.BeginFrame(target.s, scale, {IRECT(0, 0, 120, 40)});
    drawing.DrawText(DEFAULT_TEXT, "-18.0 dB", IRECT(0, 0, 120, 40), 1.f);
    drawing.EndFrame();
    IRECT& ink = scale == 1.f ? inkAt1 : inkAt2;
    ASSERT_TRUE(InkBounds(target, 240, 80, ink));
    // The area's centre is 60 units across, which is 60 × scale pixels.
    EXPECT_NEAR(ink.MW(), 60.f * scale, 1.5f * scale) << "centred across, scale " << scale;
  }
  // Ink width and height double at scale 2 to within 2 pixels.
  EXPECT_NEAR(inkAt2.W(), 2.f * inkAt1.W(), 2.f);
  EXPECT_NEAR(inkAt2.H(), 2.f * inkAt1.H(), 2.f);
}

TEST_F(TextTest, WithoutTheFontTheBuiltInOneDraws) {
  CairoDrawing drawing;
  EXPECT_FALSE(drawing.LoadFont("Roboto-Regular", "/no/such/font.ttf"));
  // When the load fails, the measured height equals the text size itself.
  EXPECT_FLOAT_EQ(drawing.MeasureText(DEFAULT_TEXT, "50 %").H(), DEFAULT_TEXT.mSize);
  Surface target(120, 40);
  drawing.BeginFrame(target.s, 1.f, {IRECT(0, 0, 120, 40)});
  drawing.DrawText(DEFAULT_TEXT, "50 %", IRECT(0, 0, 120, 40), 1.f);
  drawing.EndFrame();
  IRECT ink;
  ASSERT_TRUE(InkBounds(target, 120, 40, ink));
  EXPECT_NEAR(ink.MW(), 60.f, 3.f);
}

} // namespace
} // namespace velmtest
