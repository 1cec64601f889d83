// Every PNG colour type, bit depth, transparency key and interlacing comes out of the lazy
// decoder as stb_image's four-channel decode, premultiplied: small files written with libpng.

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <png.h>
#include <stdexcept>
#include <vector>

#include "EditorRig.h"
#include "StbImage.h"
#include "drawing/APIBitmap.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;

// Writes small PNG fixtures with libpng for each colour type, bit depth, transparency key and
// interlacing listed below. Each fixture is loaded through APIBitmap::Load, and every pixel of the
// Cairo surface is compared with stb_image's four-channel decode, premultiplied by alpha.
// WriteFixture draws samples from a fixed linear congruential sequence, packs them at the file's
// depth and hands the rows to libpng. Each test instance gets one Format and is named after its
// name field. Formats with a key must also show at least one fully transparent pixel.
constexpr int kW = 13, kH = 11; // odd sizes: packed low-depth rows end mid-byte

// One PNG variant: colour type and bit depth as libpng constants, plus the key and interlace
// switches.
struct Format {
  const char* name;
  int colorType;
  int bitDepth;
  bool key;        // a tRNS chunk (palette alpha or a transparent colour)
  bool interlaced; // Adam7
};

// Samples per pixel: a palette pixel is one index, and RGBA falls to the default of four.
int Channels(int colorType) {
  switch (colorType) {
  case PNG_COLOR_TYPE_GRAY:
  case PNG_COLOR_TYPE_PALETTE:
    return 1;
  case PNG_COLOR_TYPE_GRAY_ALPHA:
    return 2;
  case PNG_COLOR_TYPE_RGB:
    return 3;
  default:
    return 4;
  }
}

// Writes a kW x kH image of the format: samples from a fixed sequence, with the key colour
// (every sample 3 at the file's depth) in about a quarter of the pixels, a 5-entry palette
// partly transparent.
void WriteFixture(const fs::path& file, const Format& f) {
  const int samplesPerRow = kW * Channels(f.colorType);
  // Largest sample: 1 at depth 1, 15 at depth 4, 65535 at depth 16.
  const int maxSample = (1 << f.bitDepth) - 1;
  const int bytesPerSample = f.bitDepth == 16 ? 2 : 1;
  std::vector<std::vector<png_byte>> rows(kH);
  // A fixed seed makes every run write the same fixture, so a failure repeats.
  unsigned seed = 12345;
  for (int y = 0; y < kH; ++y) {
    std::vector<int> samples;
    for (int x = 0; x < kW; ++x) {
      // One step decides whether the pixel is a key pixel, then one step per channel gives each
      // sample from the state's high bits.
      seed = seed * 1103515245u + 12345u;
      const bool isKey = (seed >> 16) % 4 == 0;
      for (int c = 0; c < Channels(f.colorType); ++c) {
        seed = seed * 1103515245u + 12345u;
        const int r = static_cast<int>(seed >> 16);
        // Palette samples index the 5 entries. Key pixels get 3 on every channel, capped at 1 at
        // depth 1. Other pixels spread over the depth's whole range.
        samples.push_back(f.colorType == PNG_COLOR_TYPE_PALETTE ? r % 5
                          : isKey                               ? std::min(3, maxSample)
                                                                : r % (maxSample + 1));
      }
    }
    // Pack big-endian, high bits first for depths below 8.
    auto& row = rows[static_cast<size_t>(y)];
    // Rounded up to whole bytes: 13 grey samples at depth 1 are 13 bits, so 2 bytes with 3 spare
    // low bits.
    row.assign(static_cast<size_t>((samplesPerRow * f.bitDepth + 7) / 8), 0);
    for (int i = 0; i < samplesPerRow; ++i) {
      const int s = samples[static_cast<size_t>(i)];
      if (f.bitDepth < 8) {
        const int bit = i * f.bitDepth;
        // At depth 2, sample 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4.
        row[static_cast<size_t>(bit / 8)] |= static_cast<png_byte>(s << (8 - f.bitDepth - bit % 8));
      } else if (bytesPerSample == 2) {
        row[static_cast<size_t>(i) * 2] = static_cast<png_byte>(s >> 8);
        row[static_cast<size_t>(i) * 2 + 1] = static_cast<png_byte>(s);
      } else {
        row[static_cast<size_t>(i)] = static_cast<png_byte>(s);
      }
    }
  }

  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, kW, kH, f.bitDepth, f.colorType,
               f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const png_color palette[5] = {
      {10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}, {7, 8, 9}};
  // Entry 0 is fully transparent, which makes palette files with a key show transparency.
  const png_byte paletteAlpha[3] = {0, 128, 255}; // entries 3 and 4 stay opaque
  png_color_16 keyColour{};
  // The same 3 is set in every field; libpng reads gray for grey files and red, green and blue for
  // RGB.
  keyColour.red = keyColour.green = keyColour.blue = keyColour.gray = 3;
  if (f.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 5);
  if (f.key)
    f.colorType == PNG_COLOR_TYPE_PALETTE ? png_set_tRNS(png, info, paletteAlpha, 3, nullptr)
                                          : png_set_tRNS(png, info, nullptr, 0, &keyColour);
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (auto& row : rows)
    pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

class ColourTypeTest : public ::testing::TestWithParam<Format> {};

TEST_P(ColourTypeTest, DecodesAsStbDoesWithFourChannels) {
  TempDir dir;
  const fs::path file = fs::path(dir.Path()) / (std::string(GetParam().name) + ".png");
  WriteFixture(file, GetParam());

  int w = 0, h = 0, channels = 0;
  // Requesting 4 channels makes stb convert whatever the file holds to RGBA.
  stbi_uc* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(rgba);
  std::vector<uint32_t> want(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < want.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    const uint32_t a = p[3];
    // Premultiplied with rounding into Cairo's ARGB32 word: alpha in the top byte, then red,
    // green, blue.
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    want[i] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
  }
  stbi_image_free(rgba);

  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image);
  // GetSurface decodes any rows still pending before the surface is read.
  cairo_surface_t* s = image->GetSurface();
  cairo_surface_flush(s);
  ASSERT_EQ(cairo_image_surface_get_width(s), kW);
  ASSERT_EQ(cairo_image_surface_get_height(s), kH);
  bool someTransparent = false;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t got = 0;
      // Rows are addressed through the surface stride, which may be wider than 13 × 4 bytes.
      std::memcpy(
          &got, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
      ASSERT_EQ(got, want[static_cast<size_t>(y) * kW + x]) << "pixel " << x << "," << y;
      someTransparent |= (got >> 24) == 0;
    }
  // The fixtures with a key or alpha do exercise transparency.
  if (GetParam().key) {
    EXPECT_TRUE(someTransparent);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ColourTypeTest,
    ::testing::Values(Format{"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
                      Format{"grey2key", PNG_COLOR_TYPE_GRAY, 2, true, false},
                      Format{"grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
                      Format{"grey8key", PNG_COLOR_TYPE_GRAY, 8, true, false},
                      Format{"grey16key", PNG_COLOR_TYPE_GRAY, 16, true, false},
                      Format{"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                      Format{"greyalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
                      Format{"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
                      Format{"palette8key", PNG_COLOR_TYPE_PALETTE, 8, true, false},
                      Format{"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                      Format{"rgb8key", PNG_COLOR_TYPE_RGB, 8, true, false},
                      Format{"rgb16key", PNG_COLOR_TYPE_RGB, 16, true, false},
                      Format{"rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false},
                      Format{"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false},
                      Format{"rgba8adam7", PNG_COLOR_TYPE_RGBA, 8, false, true},
                      Format{"palette8keyadam7", PNG_COLOR_TYPE_PALETTE, 8, true, true}),
    [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmtest
