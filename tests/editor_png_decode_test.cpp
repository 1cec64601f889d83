// Lazy PNG decoding: the same pixels as stb_image's decode then premultiplied, for the skin and
// for every colour type; rows decoded only as far as asked, the rest by idle ticks; broken and
// oversized files; other formats still through stb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>
#include <vector>

#include "EditorRig.h"
#include "StbImage.h"
#include "VELMLayout.h"
#include "VELMParams.h"
#include "controls/IBKnobControl.h"
#include "drawing/CairoDrawing.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;
using Words = std::vector<uint32_t>;

// stb_image's four-channel decode, premultiplied as Cairo wants: what every PNG must come to.
Words StbReference(const fs::path& file, int& w, int& h) {
  int channels = 0;
  stbi_uc* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!rgba) return {};
  Words words(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < words.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    const uint32_t a = p[3];
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    words[i] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
  }
  stbi_image_free(rgba);
  return words;
}

// The surface's pixels as they are, without decoding anything more.
Words SurfaceWords(const APIBitmap& image) {
  cairo_surface_t* s = image.GetSurfaceAsDecoded();
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  Words words(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&words[static_cast<size_t>(y) * w],
                cairo_image_surface_get_data(s) + static_cast<size_t>(y) * stride,
                static_cast<size_t>(w) * 4);
  return words;
}

// Index of the first row that differs from the reference, or h when none does.
int FirstRowDiffering(const Words& got, const Words& want, int w, int h) {
  for (int y = 0; y < h; ++y)
    if (!std::equal(got.begin() + y * w, got.begin() + (y + 1) * w, want.begin() + y * w)) return y;
  return h;
}

bool RowsAreZero(const Words& words, int w, int fromRow, int toRow) {
  return std::all_of(words.begin() + fromRow * w, words.begin() + toRow * w,
                     [](uint32_t v) { return v == 0; });
}

// Open file descriptors of this process: a reader holds its file until the image is decoded.
long OpenFiles() {
  return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

fs::path ArtFile(const std::string& name) {
  return fs::path(VELM_TEST_ART_DIR) / name;
}

class SkinImageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinImageTest, DecodesLazilyToTheSamePixelsAsStb) {
  const fs::path file = ArtFile(GetParam());
  int w = 0, h = 0;
  const Words want = StbReference(file, w, h);
  ASSERT_FALSE(want.empty());
  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->PixelWidth(), w);
  EXPECT_EQ(image->PixelHeight(), h);
  EXPECT_EQ(image->DecodedRows(), 0) << "opening decodes nothing";
  image->GetSurface();
  EXPECT_TRUE(image->IsFullyDecoded());
  const Words got = SurfaceWords(*image);
  EXPECT_EQ(FirstRowDiffering(got, want, w, h), h);
}

INSTANTIATE_TEST_SUITE_P(Art, SkinImageTest,
                         ::testing::Values("BG.png", "BG@2x.png", "BG@3x.png", "SKNOB.png",
                                           "SKNOB@2x.png", "SKNOB@3x.png", "BKNOB.png",
                                           "BKNOB@2x.png", "BKNOB@3x.png", "BUTTON.png",
                                           "BUTTON@2x.png", "BUTTON@3x.png"));

TEST(LazyDecode, RowsAreDecodedOnlyAsFarAsAskedThenCompleted) {
  const fs::path file = ArtFile("SKNOB@2x.png");
  int w = 0, h = 0;
  const Words want = StbReference(file, w, h);
  const long filesBefore = OpenFiles();
  const auto image = APIBitmap::Load(file.string(), 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(OpenFiles(), filesBefore + 1);

  const int part = h / 3;
  image->EnsureRows(part);
  EXPECT_EQ(image->DecodedRows(), part);
  image->EnsureRows(part / 2); // already there: nothing changes
  EXPECT_EQ(image->DecodedRows(), part);
  Words got = SurfaceWords(*image);
  EXPECT_GE(FirstRowDiffering(got, want, w, h), part);
  EXPECT_TRUE(RowsAreZero(got, w, part, h));
  ASSERT_FALSE(RowsAreZero(want, w, part, h));

  // A slice is at least one row, and no more rows than the pixels allow.
  EXPECT_EQ(image->DecodeSlice(1), w);
  EXPECT_EQ(image->DecodeSlice(10L * w + w / 2), 10L * w);
  EXPECT_EQ(image->DecodedRows(), part + 11);

  image->EnsureRows(h + 100); // past the end: clamped
  EXPECT_TRUE(image->IsFullyDecoded());
  EXPECT_EQ(image->DecodeSlice(1000), 0);
  EXPECT_EQ(OpenFiles(), filesBefore) << "the file is closed once every row is decoded";
  got = SurfaceWords(*image);
  EXPECT_EQ(FirstRowDiffering(got, want, w, h), h);
}

TEST(LazyDecode, DrawingAFrameDecodesRowsDownToThatFrameOnly) {
  TempDir dir;
  const fs::path file = fs::path(dir.Path()) / "strip.png";
  constexpr int kFW = 6, kFH = 4, kFrames = 5;
  WriteStripPng(file, kFW, kFH, kFrames);
  const IBitmap bitmap(APIBitmap::Load(file.string(), 1), kFrames, false, "strip.png");
  const cairo_format_t format = CAIRO_FORMAT_ARGB32;
  cairo_surface_t* target = cairo_image_surface_create(format, 16, 16);
  CairoDrawing drawing;
  drawing.BeginFrame(target, 1.f, {IRECT(0, 0, 16, 16)});
  drawing.DrawBitmapFrame(bitmap, 2, IRECT::MakeXYWH(0, 0, kFW, kFH));
  drawing.EndFrame();
  EXPECT_EQ(bitmap.GetAPIBitmap()->DecodedRows(), 2 * kFH);
  cairo_surface_flush(target);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target)),
            StripColor(1));
  cairo_surface_destroy(target);
}

TEST(LazyDecode, IdleTicksCompleteTheImagesInUse) {
  TempDir dir;
  RegisterBuiltArtBundle(dir.Path());
  RecordingPlug plug;
  OpenEditor editor(plug, 2.f);
  const auto* knob = dynamic_cast<IBKnobControl*>(editor.ControlOf(kVolume));
  ASSERT_TRUE(knob);
  const APIBitmap& image = *knob->GetBitmap().GetImage();
  // The volume knob opens at its middle frame: the rows below it wait.
  EXPECT_GT(image.DecodedRows(), 0);
  EXPECT_LT(image.DecodedRows(), image.PixelHeight());

  const uint32_t before = editor.PixelAtUnits(velm::layout::ControlFor(kVolume).left + 77.f,
                                              velm::layout::ControlFor(kVolume).top + 77.f);
  editor.View().AdvanceMs(10000.0);
  EXPECT_TRUE(image.IsFullyDecoded());
  editor.UI().DrawAll();
  EXPECT_EQ(editor.PixelAtUnits(velm::layout::ControlFor(kVolume).left + 77.f,
                                velm::layout::ControlFor(kVolume).top + 77.f),
            before)
      << "decoding more rows changes nothing drawn";

  int w = 0, h = 0;
  const Words want = StbReference(ArtFile("BKNOB@2x.png"), w, h);
  EXPECT_EQ(FirstRowDiffering(SurfaceWords(image), want, w, h), h);
}

// A copy of a skin image changed by `damage`.
fs::path DamagedCopy(const TempDir& dir, const std::string& name,
                     void (*damage)(std::vector<char>&)) {
  std::ifstream in(ArtFile(name), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  damage(bytes);
  const fs::path file = fs::path(dir.Path()) / ("damaged-" + name);
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

TEST(BrokenPng, TruncatedStreamLeavesTheRowsItDidNotReachTransparent) {
  TempDir dir;
  const fs::path file =
      DamagedCopy(dir, "SKNOB.png", [](std::vector<char>& b) { b.resize(b.size() / 2); });
  int w = 0, h = 0;
  const Words want = StbReference(ArtFile("SKNOB.png"), w, h);
  const long filesBefore = OpenFiles();
  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image) << "the header is whole";
  image->GetSurface();
  EXPECT_TRUE(image->IsFullyDecoded());
  EXPECT_EQ(OpenFiles(), filesBefore) << "a broken stream closes the file";
  const Words got = SurfaceWords(*image);
  const int reached = FirstRowDiffering(got, want, w, h);
  EXPECT_GT(reached, h / 4);
  EXPECT_LT(reached, h);
  EXPECT_TRUE(RowsAreZero(got, w, reached, h));
}

TEST(BrokenPng, CorruptDataEndsTheDecodingWithoutHarm) {
  TempDir dir;
  const fs::path file = DamagedCopy(dir, "SKNOB.png", [](std::vector<char>& b) {
    for (size_t i = b.size() / 2; i < b.size() / 2 + 64; ++i)
      b[i] = static_cast<char>(~b[i]);
  });
  int w = 0, h = 0;
  const Words want = StbReference(ArtFile("SKNOB.png"), w, h);
  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image);
  image->EnsureRows(1);
  image->GetSurface();
  EXPECT_TRUE(image->IsFullyDecoded());
  const Words got = SurfaceWords(*image);
  EXPECT_GT(FirstRowDiffering(got, want, w, h), 0);
  EXPECT_TRUE(RowsAreZero(got, w, h - 1, h));
}

TEST(BrokenPng, UnreadableHeaderIsNotLoaded) {
  TempDir dir;
  const fs::path cut = DamagedCopy(dir, "BUTTON.png", [](std::vector<char>& b) { b.resize(20); });
  const long filesBefore = OpenFiles();
  EXPECT_EQ(APIBitmap::Load(cut.string(), 1), nullptr);
  EXPECT_EQ(OpenFiles(), filesBefore);
  const fs::path badHeader = DamagedCopy(dir, "BUTTON@2x.png", [](std::vector<char>& b) {
    b[20] = static_cast<char>(~b[20]); // the width, under the header's checksum
  });
  EXPECT_EQ(APIBitmap::Load(badHeader.string(), 1), nullptr);
}

// The PNG checksum (CRC-32, reflected polynomial 0xEDB88320).
uint32_t Crc32(const std::vector<unsigned char>& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendChunk(std::vector<unsigned char>& out, const char* type,
                 const std::vector<unsigned char>& data) {
  auto put32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<unsigned char>(v >> shift));
  };
  put32(static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const std::vector<unsigned char> typeAndData(out.begin() + static_cast<long>(typeAt), out.end());
  put32(Crc32(typeAndData, 0));
}

// A PNG whose header claims w x h RGBA pixels, with a few bytes of image data.
fs::path WritePngHeaderOnly(const fs::path& file, uint32_t w, uint32_t h) {
  std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr.push_back(static_cast<unsigned char>(v >> shift));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
  AppendChunk(out, "IHDR", ihdr);
  AppendChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00});
  AppendChunk(out, "IEND", {});
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file;
}

TEST(BrokenPng, OversizedImagesAreRefused) {
  TempDir dir;
  const fs::path small = WritePngHeaderOnly(fs::path(dir.Path()) / "small.png", 16, 16);
  const auto image = APIBitmap::Load(small.string(), 1);
  ASSERT_TRUE(image) << "a readable header of a sane size opens";
  image->GetSurface(); // its data is too short: the image stays transparent
  EXPECT_TRUE(RowsAreZero(SurfaceWords(*image), 16, 0, 16));
  // 3.6 GB of pixels.
  const fs::path huge = WritePngHeaderOnly(fs::path(dir.Path()) / "huge.png", 30000, 30000);
  EXPECT_EQ(APIBitmap::Load(huge.string(), 1), nullptr);
}

TEST(OtherFormats, OnlyPngIsDecoded) {
  TempDir dir;
  // A JPEG's start of image: the decoder path for it is gone, so it is refused unread.
  const fs::path file = fs::path(dir.Path()) / "photo.jpg";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(out);
  const unsigned char jpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
  std::fwrite(jpegStart, 1, sizeof jpegStart, out);
  std::fclose(out);
  EXPECT_EQ(APIBitmap::Load(file.string(), 1), nullptr);
}

} // namespace
} // namespace velmtest
