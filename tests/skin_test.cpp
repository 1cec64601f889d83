// The skin's bitmaps as the editor reads them from the bundle: sizes at every scale, the knob
// strips' frame order and pointer sweep, the switch's two states, and a plain corner under the
// resize grip.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#ifndef VELM_RESOURCES_DIR
#error "VELM_RESOURCES_DIR must name the bundle's resources folder"
#endif

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// A decoded PNG: premultiplied ARGB pixels, one 32-bit word each.
class Image {
public:
  explicit Image(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  bool Ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_.get()); }
  int Height() const { return cairo_image_surface_get_height(surface_.get()); }
  std::uint32_t At(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }

private:
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

int Alpha(std::uint32_t p) {
  return static_cast<int>(p >> 24);
}
int Red(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 0xff);
}
int Green(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 0xff);
}
int Blue(std::uint32_t p) {
  return static_cast<int>(p & 0xff);
}

// What the editor's layout expects of each resource at scale 1, in editor units.
struct Strip {
  const char* stem;
  int frameWidth;
  int frameHeight;
  int frames; // stacked vertically, first on top
};
constexpr Strip kBackground{"BG", 240, 657, 1};
constexpr Strip kSmallKnob{"SKNOB", 60, 60, 51};
constexpr Strip kBigKnob{"BKNOB", 154, 154, 51};
constexpr Strip kSwitch{"BUTTON", 40, 60, 2};
constexpr int kScales[] = {1, 2, 3};

// Pointer sweep: 270 degrees clockwise from half past seven (minimum), degrees from 12 o'clock.
constexpr double kSweepStartDeg = -135.0;
constexpr double kSweepDeg = 270.0;

// The resize grip's square at the bottom-right corner, editor units.
constexpr int kGripSize = 20;

Image Load(const Strip& strip, int scale) {
  const std::string name = scale == 1
                               ? std::string(strip.stem) + ".png"
                               : std::string(strip.stem) + "@" + std::to_string(scale) + "x.png";
  return Image(std::string(VELM_RESOURCES_DIR) + "/" + name);
}

TEST(SkinTest, EveryScaleIsAnExactMultipleOfScaleOne) {
  for (const Strip& strip : {kBackground, kSmallKnob, kBigKnob, kSwitch})
    for (const int scale : kScales) {
      SCOPED_TRACE(std::string(strip.stem) + " at scale " + std::to_string(scale));
      const Image image = Load(strip, scale);
      ASSERT_TRUE(image.Ok());
      EXPECT_EQ(image.Width(), strip.frameWidth * scale);
      EXPECT_EQ(image.Height(), strip.frameHeight * strip.frames * scale);
    }
}

TEST(SkinTest, KnobFramesAreOpaqueInsideAndClearAtTheirBorders) {
  // A frame that reaches its border would show a clipped edge on the panel.
  constexpr int kMaxBorderAlpha = 4;
  for (const Strip& strip : {kSmallKnob, kBigKnob})
    for (const int scale : kScales) {
      const Image image = Load(strip, scale);
      ASSERT_TRUE(image.Ok());
      const int w = strip.frameWidth * scale;
      const int h = strip.frameHeight * scale;
      for (int f = 0; f < strip.frames; ++f) {
        SCOPED_TRACE(std::string(strip.stem) + " scale " + std::to_string(scale) + " frame " +
                     std::to_string(f));
        const int top = f * h;
        int border = 0;
        for (int i = 0; i < w; ++i)
          border = std::max({border, Alpha(image.At(i, top)), Alpha(image.At(i, top + h - 1))});
        for (int j = 0; j < h; ++j)
          border = std::max({border, Alpha(image.At(0, top + j)), Alpha(image.At(w - 1, top + j))});
        EXPECT_LE(border, kMaxBorderAlpha);
        EXPECT_EQ(Alpha(image.At(w / 2, top + h / 2)), 255);
      }
    }
}

// Direction of the pointer paint (the only near-white pixels of a knob), degrees from 12 o'clock
// clockwise, measured from the frame's centre; NaN when no pointer is found.
double PointerAngleDeg(const Image& image, int top, int w, int h) {
  constexpr int kWhite = 215;
  double sumX = 0, sumY = 0;
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = image.At(x, top + y);
      if (Alpha(p) == 255 && std::min({Red(p), Green(p), Blue(p)}) >= kWhite) {
        sumX += x + 0.5 - w / 2.0;
        sumY += y + 0.5 - h / 2.0;
        ++count;
      }
    }
  if (count == 0) return std::nan("");
  return std::atan2(sumX, -sumY) * 180.0 / std::numbers::pi;
}

// Pixels lit by the amber value arc or its glow.
int LitArcPixels(const Image& image, int top, int w, int h) {
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = image.At(x, top + y);
      if (Alpha(p) > 150 && Red(p) > 150 && Blue(p) * 2 < Red(p)) ++count;
    }
  return count;
}

TEST(SkinTest, KnobPointerSweepsClockwiseFromMinimumToMaximum) {
  constexpr double kToleranceDeg = 2.5; // a 51-frame strip steps 5.4 degrees per frame
  for (const Strip& strip : {kSmallKnob, kBigKnob})
    for (const int scale : kScales) {
      const Image image = Load(strip, scale);
      ASSERT_TRUE(image.Ok());
      const int w = strip.frameWidth * scale;
      const int h = strip.frameHeight * scale;
      for (int f = 0; f < strip.frames; ++f) {
        SCOPED_TRACE(std::string(strip.stem) + " scale " + std::to_string(scale) + " frame " +
                     std::to_string(f));
        const double expected = kSweepStartDeg + kSweepDeg * f / (strip.frames - 1);
        EXPECT_NEAR(PointerAngleDeg(image, f * h, w, h), expected, kToleranceDeg);
      }
    }
}

TEST(SkinTest, LitArcIsDarkAtTheMinimumAndGrowsWithTheValue) {
  for (const Strip& strip : {kSmallKnob, kBigKnob})
    for (const int scale : kScales) {
      SCOPED_TRACE(std::string(strip.stem) + " scale " + std::to_string(scale));
      const Image image = Load(strip, scale);
      ASSERT_TRUE(image.Ok());
      const int w = strip.frameWidth * scale;
      const int h = strip.frameHeight * scale;
      int previous = LitArcPixels(image, 0, w, h);
      EXPECT_EQ(previous, 0);
      for (int f = 1; f < strip.frames; ++f) {
        const int lit = LitArcPixels(image, f * h, w, h);
        EXPECT_GT(lit, previous) << "frame " << f;
        previous = lit;
      }
    }
}

// Bright chrome pixels in the top third of a frame minus those in its bottom third: the nut sits
// in the middle third, so the sign says where the lever's ball is.
int ChromeTopMinusBottom(const Image& image, int top, int w, int h) {
  constexpr int kBright = 170;
  int balance = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = image.At(x, top + y);
      if (Alpha(p) < 255 || std::min({Red(p), Green(p), Blue(p)}) < kBright) continue;
      if (y < h / 3) ++balance;
      if (y >= h - h / 3) --balance;
    }
  return balance;
}

TEST(SkinTest, SwitchLeverIsDownWhenBypassedAndUpWhenEngaged) {
  for (const int scale : kScales) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const Image image = Load(kSwitch, scale);
    ASSERT_TRUE(image.Ok());
    const int w = kSwitch.frameWidth * scale;
    const int h = kSwitch.frameHeight * scale;
    EXPECT_LT(ChromeTopMinusBottom(image, 0, w, h), 0); // frame 0: value 0, bypassed
    EXPECT_GT(ChromeTopMinusBottom(image, h, w, h), 0); // frame 1: value 1, engaged
  }
}

TEST(SkinTest, BackgroundIsOpaqueAndPlainUnderTheGrip) {
  // Only the brushed texture may vary under the grip: no print, edge or mark.
  constexpr double kMaxDeviation = 8.0; // 8-bit levels from the square's mean
  for (const int scale : kScales) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const Image image = Load(kBackground, scale);
    ASSERT_TRUE(image.Ok());
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        ASSERT_EQ(Alpha(image.At(x, y)), 255);

    const int size = kGripSize * scale;
    auto luma = [&](int x, int y) {
      const std::uint32_t p = image.At(image.Width() - size + x, image.Height() - size + y);
      return 0.2126 * Red(p) + 0.7152 * Green(p) + 0.0722 * Blue(p);
    };
    double mean = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        mean += luma(x, y);
    mean /= size * size;
    double worst = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        worst = std::max(worst, std::abs(luma(x, y) - mean));
    EXPECT_LE(worst, kMaxDeviation);
  }
}

} // namespace
