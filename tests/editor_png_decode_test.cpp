// Lazy PNG decoding: the same pixels as stb_image's decode then premultiplied, for the skin and
// for every colour type; the skin's files by segments in any order, other files row by row only
// as far as asked, the rest by idle ticks; the skin's writer against Cairo's; broken (or broken
// index) and oversized files; other formats still through stb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <png.h>
#include <random>
#include <vector>
#include <zlib.h>

#include "EditorRig.h"
#include "StbImage.h"
#include "VELMLayout.h"
#include "VELMParams.h"
#include "controls/IBKnobControl.h"
#include "drawing/CairoDrawing.h"
#include "skin/SegmentedPng.h"

namespace velmtest {
namespace {

using namespace iplug::igraphics;
using Words = std::vector<uint32_t>;

// stb_image's four-channel decode, premultiplied as Cairo wants: what every PNG must come to.
Words StbReference(const fs::path& file, int& w, int& h) {
  // Checks APIBitmap's lazy PNG decoder against stb_image. Skin files carry an skIX restart index
  // and decode segment by segment in any order. Files without one decode row by row, only as far
  // as EnsureRows or DecodeSlice asks, and idle ticks in an open editor finish the rest. The
  // helpers read chunks and rewrite them with fresh CRC-32 checksums, so a damaged copy differs
  // only where a test damages it. Indexed re-deflates a strip with a full flush at each segment
  // start to build sound and broken indexes. EncodeSegmentedPng is compared with Cairo's writer,
  // and truncated, corrupt, oversized and non-PNG files must end up transparent or refused.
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
  // Copied row by row because the stride may be wider than w × 4 bytes; rows not yet decoded read
  // as zero words.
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

// Half-open range: fromRow is included, toRow is not.
bool RowsAreZero(const Words& words, int w, int fromRow, int toRow) {
  return std::all_of(words.begin() + fromRow * w, words.begin() + toRow * w,
                     [](uint32_t v) { return v == 0; });
}

// Open file descriptors of this process: a reader holds its file until the image is decoded.
long OpenFiles() {
  // Counts entries under /proc/self/fd, so it needs Linux's proc filesystem; the iterator's own
  // descriptor is counted alike in every call.
  return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

fs::path ArtFile(const std::string& name) {
  return fs::path(VELM_TEST_ART_DIR) / name;
}

// The PNG checksum (CRC-32, reflected polynomial 0xEDB88320).
uint32_t Crc32(const std::vector<unsigned char>& bytes, size_t from) {
  // Bitwise CRC: each step shifts right and, when the low bit was set, XORs the polynomial through
  // the mask 0 - (crc & 1).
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
  // A chunk is a 4-byte big-endian length, the 4-byte type, the data, then the checksum over type
  // and data only.
  put32(static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // Type and data are copied out before put32 appends, because the checksum covers them and not
  // the length.
  const std::vector<unsigned char> typeAndData(out.begin() + static_cast<long>(typeAt), out.end());
  put32(Crc32(typeAndData, 0));
}

struct Chunk {
  std::string type;
  std::vector<unsigned char> data;
};

std::vector<unsigned char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A well-formed PNG file's chunks (checksums dropped: WritePng makes them anew).
std::vector<Chunk> ReadPngChunks(const fs::path& file) {
  const std::vector<unsigned char> bytes = ReadBytes(file);
  std::vector<Chunk> chunks;
  // Starts after the 8-byte signature; every chunk takes 12 bytes of length, type and checksum
  // besides its data.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = BigEndian32(&bytes[at]);
    Chunk c{std::string(bytes.begin() + static_cast<long>(at) + 4,
                        bytes.begin() + static_cast<long>(at) + 8),
            {}};
    c.data.assign(bytes.begin() + static_cast<long>(at) + 8,
                  bytes.begin() + static_cast<long>(at + 8 + length));
    chunks.push_back(std::move(c));
    at += 12 + length;
  }
  return chunks;
}

fs::path WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return file;
}

fs::path WritePng(const fs::path& file, const std::vector<Chunk>& chunks) {
  std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Chunk& c : chunks)
    AppendChunk(out, c.type.c_str(), c.data);
  return WriteBytes(file, out);
}

// A copy of a skin image changed by `damage`.
fs::path DamagedCopy(const TempDir& dir, const std::string& name,
                     void (*damage)(std::vector<char>&)) {
  // The damage is applied to the raw file bytes, so chunk checksums may no longer match.
  std::ifstream in(ArtFile(name), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  damage(bytes);
  const fs::path file = fs::path(dir.Path()) / ("damaged-" + name);
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// A copy of a skin image without its restart index: a PNG like any other.
fs::path UnindexedCopy(const TempDir& dir, const std::string& name) {
  std::vector<Chunk> chunks = ReadPngChunks(ArtFile(name));
  // Dropping skIX leaves header, image data and end as they were; WritePng computes every checksum
  // afresh.
  std::erase_if(chunks, [](const Chunk& c) { return c.type == "skIX"; });
  return WritePng(fs::path(dir.Path()) / ("unindexed-" + name), chunks);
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

TEST_P(SkinImageTest, DecodesFramesInAnyOrderToTheSamePixels) {
  const fs::path file = ArtFile(GetParam());
  int w = 0, h = 0;
  const Words want = StbReference(file, w, h);
  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image);
  ASSERT_TRUE(image->IsSegmented()) << "the skin's files carry a restart index";
  // The last row first: only the bottom segment is decoded.
  image->EnsureRows(h - 1, h);
  // How many rows the bottom segment holds comes from the file's index; the test takes whatever
  // was decoded.
  const int bottomRows = image->DecodedRows();
  EXPECT_GT(bottomRows, 0);
  Words got = SurfaceWords(*image);
  EXPECT_TRUE(std::equal(got.begin() + (h - bottomRows) * w, got.end(),
                         want.begin() + (h - bottomRows) * w));
  // Everything above the bottom segment is still zero: earlier segments were skipped, not decoded
  // on the way.
  EXPECT_TRUE(RowsAreZero(got, w, 0, h - bottomRows));
  // Then upwards, one row per segment at most.
  for (int y = h - bottomRows - 1; y >= 0; --y)
    image->EnsureRows(y, y + 1);
  EXPECT_TRUE(image->IsFullyDecoded());
  got = SurfaceWords(*image);
  EXPECT_EQ(FirstRowDiffering(got, want, w, h), h);
}

INSTANTIATE_TEST_SUITE_P(Art, SkinImageTest,
                         ::testing::Values("BG.png", "BG@2x.png", "BG@3x.png", "SKNOB.png",
                                           "SKNOB@2x.png", "SKNOB@3x.png", "BKNOB.png",
                                           "BKNOB@2x.png", "BKNOB@3x.png", "BUTTON.png",
                                           "BUTTON@2x.png", "BUTTON@3x.png"));

TEST(LazyDecode, RowsWithoutAnIndexAreDecodedOnlyAsFarAsAskedThenCompleted) {
  TempDir dir;
  const fs::path file = UnindexedCopy(dir, "SKNOB@2x.png");
  int w = 0, h = 0;
  const Words want = StbReference(file, w, h);
  const long filesBefore = OpenFiles();
  const auto image = APIBitmap::Load(file.string(), 2);
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->IsSegmented());
  // An open image keeps its file: one more descriptor than before loading.
  EXPECT_EQ(OpenFiles(), filesBefore + 1);

  const int part = h / 3;
  image->EnsureRows(part - 1, part); // without an index, every row above comes too
  // Rows 0 to part - 1 are decoded, which is part rows.
  EXPECT_EQ(image->DecodedRows(), part);
  image->EnsureRows(0, part / 2); // already there: nothing changes
  EXPECT_EQ(image->DecodedRows(), part);
  Words got = SurfaceWords(*image);
  // At least rather than exactly part rows match, since a reference row past part may itself be
  // all zero.
  EXPECT_GE(FirstRowDiffering(got, want, w, h), part);
  EXPECT_TRUE(RowsAreZero(got, w, part, h));
  // Guards the check above: if the reference were zero there, zero rows would prove nothing.
  ASSERT_FALSE(RowsAreZero(want, w, part, h));

  // A slice is at least one row, and no more rows than the pixels allow.
  EXPECT_EQ(image->DecodeSlice(1), w);
  EXPECT_EQ(image->DecodeSlice(10L * w + w / 2), 10L * w);
  // part rows, plus 1, plus 10.
  EXPECT_EQ(image->DecodedRows(), part + 11);

  image->EnsureRows(0, h + 100); // past the end: clamped
  EXPECT_TRUE(image->IsFullyDecoded());
  // Nothing is left, so a slice decodes 0 pixels.
  EXPECT_EQ(image->DecodeSlice(1000), 0);
  EXPECT_EQ(OpenFiles(), filesBefore) << "the file is closed once every row is decoded";
  got = SurfaceWords(*image);
  EXPECT_EQ(FirstRowDiffering(got, want, w, h), h);
}

TEST(LazyDecode, DrawingAFrameDecodesRowsDownToThatFrameOnly) {
  TempDir dir;
  const fs::path file = fs::path(dir.Path()) / "strip.png";
  // Each frame is 6 x 4 pixels; 5 frames stack into a 6 x 20 image.
  constexpr int kFW = 6, kFH = 4, kFrames = 5;
  WriteStripPng(file, kFW, kFH, kFrames);
  const IBitmap bitmap(APIBitmap::Load(file.string(), 1), kFrames, false, "strip.png");
  const cairo_format_t format = CAIRO_FORMAT_ARGB32;
  // A 16 x 16 target; the frame is drawn at its top-left corner, and that first word is checked.
  cairo_surface_t* target = cairo_image_surface_create(format, 16, 16);
  CairoDrawing drawing;
  drawing.BeginFrame(target, 1.f, {IRECT(0, 0, 16, 16)});
  drawing.DrawBitmapFrame(bitmap, 2, IRECT::MakeXYWH(0, 0, kFW, kFH));
  drawing.EndFrame();
  EXPECT_FALSE(bitmap.GetAPIBitmap()->IsSegmented());
  // Without an index, rows come from the top: frame 2 is rows 4 to 7, so 8 rows, frame 1 included,
  // are decoded and no more.
  EXPECT_EQ(bitmap.GetAPIBitmap()->DecodedRows(), 2 * kFH);
  cairo_surface_flush(target);
  // Frames count from 1 in DrawBitmapFrame, while StripColor counts from 0.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target)),
            StripColor(1));
  cairo_surface_destroy(target);
}

// A strip of `frames` frames of w x h pixels: smooth colour and alpha ramps with noise, every
// alpha from 0 to 255 somewhere, so every row filter and every rounding of the writer is used.
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr NoisyStrip(int w, int h, int frames) {
  SurfacePtr strip(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * frames),
                   cairo_surface_destroy);
  cairo_surface_flush(strip.get());
  unsigned char* data = cairo_image_surface_get_data(strip.get());
  const int stride = cairo_image_surface_get_stride(strip.get());
  std::mt19937 noise(7);
  for (int y = 0; y < h * frames; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = static_cast<uint32_t>(y * w + x) % 256;
      auto channel = [&](int ramp) {
        return std::min<uint32_t>(a, static_cast<uint32_t>(ramp + noise() % 8) % 256);
      };
      const uint32_t word = a << 24 | channel(x * 9) << 16 | channel(y * 5) << 8 | channel(x + y);
      std::memcpy(data + static_cast<size_t>(y) * stride + x * 4, &word, 4);
    }
  cairo_surface_mark_dirty(strip.get());
  return strip;
}

TEST(SegmentedPng, WritesThePixelsCairosWriterWrites) {
  TempDir dir;
  // Odd 37 x 23 frames, 5 of them; the second argument is rows per segment, one segment per frame.
  const SurfacePtr strip = NoisyStrip(37, 23, 5);
  const fs::path ours = WriteBytes(fs::path(dir.Path()) / "ours.png",
                                   velm::skin::EncodeSegmentedPng(strip.get(), 23));
  const fs::path cairos = fs::path(dir.Path()) / "cairo.png";
  ASSERT_EQ(cairo_surface_write_to_png(strip.get(), cairos.c_str()), CAIRO_STATUS_SUCCESS);
  int w = 0, h = 0, cw = 0, ch = 0;
  // Both files are decoded by stb, so pixels are compared, not file bytes.
  const Words want = StbReference(cairos, cw, ch);
  const Words got = StbReference(ours, w, h);
  ASSERT_EQ(w, cw);
  ASSERT_EQ(h, ch);
  EXPECT_EQ(FirstRowDiffering(got, want, w, h), h);
  const auto image = APIBitmap::Load(ours.string(), 1);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->IsSegmented());
  // The segmented decoder must also give Cairo's pixels.
  image->GetSurface();
  EXPECT_EQ(FirstRowDiffering(SurfaceWords(*image), want, w, h), h);
}

TEST(LazyDecode, DrawingAFrameOfAnIndexedStripDecodesThatFrameOnly) {
  TempDir dir;
  constexpr int kFW = 6, kFH = 4, kFrames = 5;
  const fs::path plain = fs::path(dir.Path()) / "plain.png";
  WriteStripPng(plain, kFW, kFH, kFrames);
  // The same strip with a restart index, one segment per frame.
  const auto decoded = APIBitmap::Load(plain.string(), 1);
  const fs::path file = WriteBytes(fs::path(dir.Path()) / "strip.png",
                                   velm::skin::EncodeSegmentedPng(decoded->GetSurface(), kFH));
  const IBitmap bitmap(APIBitmap::Load(file.string(), 1), kFrames, false, "strip.png");
  ASSERT_TRUE(bitmap.GetAPIBitmap()->IsSegmented());
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  CairoDrawing drawing;
  drawing.BeginFrame(target, 1.f, {IRECT(0, 0, 16, 16)});
  drawing.DrawBitmapFrame(bitmap, 4, IRECT::MakeXYWH(0, 0, kFW, kFH));
  drawing.EndFrame();
  // Frame 4 is rows 12 to 15: only that segment's 4 rows are decoded.
  EXPECT_EQ(bitmap.GetAPIBitmap()->DecodedRows(), kFH);
  cairo_surface_flush(target);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target)),
            StripColor(3));
  cairo_surface_destroy(target);
  // Frames 1 to 3, rows 0 to 11, are still zero.
  EXPECT_TRUE(RowsAreZero(SurfaceWords(*bitmap.GetAPIBitmap()), kFW, 0, 3 * kFH));
}

// Broken restart indexes and image data, each made from a good indexed strip with every chunk's
// checksum right, so that only the index or the data is at fault.
constexpr int kBrokenW = 19, kBrokenH = 11, kBrokenFrames = 6;

// chunks holds the good file's chunks with the header first; rows is the rows-per-segment value
// written into the index; offsets gives where each segment starts in the zlib stream; stream is
// all the image data.
struct Indexed {
  std::vector<Chunk> chunks;
  uint32_t rows = 0;
  std::vector<uint32_t> offsets;
  std::vector<unsigned char> stream;
  // The filter byte plus 4 bytes per pixel: 1 + 19 × 4 = 77.
  size_t RowBytes() const { return 1 + static_cast<size_t>(kBrokenW) * 4; }

  // The image data inflated: each row's filter byte, then its filtered bytes.
  std::vector<unsigned char> Raw() const {
    // Sized for every row of every frame: 77 × 11 × 6 = 5082 bytes.
    std::vector<unsigned char> raw(RowBytes() * kBrokenH * kBrokenFrames);
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &size, stream.data(), stream.size()), Z_OK);
    return raw;
  }
  // Deflates `raw` again, fully flushed at each segment's start, and indexes it.
  void Deflate(const std::vector<unsigned char>& raw) {
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // The output buffer is far larger than the input, so deflate never runs short of room.
    std::vector<unsigned char> out(raw.size() * 2 + 1024);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    offsets.clear();
    const size_t segmentBytes = RowBytes() * rows;
    for (size_t at = 0; at < raw.size(); at += segmentBytes) {
      // A full flush byte-aligns the output and resets the dictionary, so inflation can start at
      // that offset without the data before it.
      if (at > 0) deflate(&z, Z_FULL_FLUSH);
      // The first segment starts at 2, just past the two-byte zlib header; each later one starts
      // at the output length after its flush.
      offsets.push_back(at == 0 ? 2 : static_cast<uint32_t>(z.total_out));
      z.next_in = const_cast<Bytef*>(raw.data() + at);
      // The last segment may be short when raw was cut, as in the case of a stream ending a row
      // early.
      z.avail_in = static_cast<uInt>(std::min(segmentBytes, raw.size() - at));
      deflate(&z, Z_NO_FLUSH);
    }
    deflate(&z, Z_FINISH);
    stream.assign(out.begin(), out.begin() + static_cast<long>(z.total_out));
    deflateEnd(&z);
  }
  std::vector<unsigned char> IndexData(uint32_t count) const {
    // Index layout: version byte 1, then rows per segment and segment count as big-endian 32-bit
    // words, then each offset the same way.
    std::vector<unsigned char> data{1};
    for (uint32_t v : {rows, count})
      for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(static_cast<unsigned char>(v >> shift));
    for (uint32_t v : offsets)
      for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(static_cast<unsigned char>(v >> shift));
    return data;
  }
  // The file: header, index, all the image data in one chunk, end.
  std::vector<Chunk> Chunks() const {
    // chunks[0] is the header; any other chunks of the written file are left out.
    return {chunks[0],
            {"skIX", IndexData(static_cast<uint32_t>(offsets.size()))},
            {"IDAT", stream},
            {"IEND", {}}};
  }
};

// EncodeSegmentedPng writes the strip; its image data is then inflated and deflated again here, so
// the offsets describe the stream this test writes.
Indexed MakeIndexed(const fs::path& file) {
  const SurfacePtr strip = NoisyStrip(kBrokenW, kBrokenH, kBrokenFrames);
  WriteBytes(file, velm::skin::EncodeSegmentedPng(strip.get(), kBrokenH));
  Indexed indexed;
  indexed.chunks = ReadPngChunks(file);
  indexed.rows = kBrokenH;
  for (const Chunk& c : indexed.chunks)
    if (c.type == "IDAT") indexed.stream.insert(indexed.stream.end(), c.data.begin(), c.data.end());
  indexed.Deflate(indexed.Raw());
  return indexed;
}

struct BrokenCase {
  const char* name;
  // damage edits the Indexed copy and fills the chunk list that is then written.
  void (*damage)(Indexed&, std::vector<Chunk>&);
  // Empty: the file is read without its index, and libpng decodes its intact image data whole.
  std::vector<int> transparentSegments;
};

// Changes one row's filter byte in the inflated data and deflates again, so the zlib stream and
// chunk checksums stay valid.
void SetRawFilter(Indexed& in, int row, unsigned char filter) {
  std::vector<unsigned char> raw = in.Raw();
  raw[in.RowBytes() * static_cast<size_t>(row)] = filter;
  in.Deflate(raw);
}

const BrokenCase kBrokenCases[] = {
    {"offset past the image data",
     [](Indexed& in, std::vector<Chunk>& c) {
       in.offsets.back() = static_cast<uint32_t>(in.stream.size());
       c = in.Chunks();
     },
     {}},
    {"offsets decreasing",
     [](Indexed& in, std::vector<Chunk>& c) {
       std::swap(in.offsets[2], in.offsets[3]);
       c = in.Chunks();
     },
     {}},
    {"first offset inside the zlib header",
     [](Indexed& in, std::vector<Chunk>& c) {
       in.offsets[0] = 0;
       c = in.Chunks();
     },
     {}},
    {"one segment more than the rows hold",
     [](Indexed& in, std::vector<Chunk>& c) {
       // A seventh offset, while 66 rows at 11 per segment allow six segments.
       in.offsets.push_back(in.offsets.back() + 1);
       c = in.Chunks();
     },
     {}},
    {"segment count not matching the offsets",
     [](Indexed& in, std::vector<Chunk>& c) {
       c = in.Chunks();
       // The count says 7 while 6 offsets follow.
       c[1].data = in.IndexData(kBrokenFrames + 1);
     },
     {}},
    {"no rows per segment",
     [](Indexed& in, std::vector<Chunk>& c) {
       in.rows = 0;
       c = in.Chunks();
     },
     {}},
    {"unknown index version",
     [](Indexed& in, std::vector<Chunk>& c) {
       c = in.Chunks();
       c[1].data[0] = 2;
     },
     {}},
    {"index after the image data",
     [](Indexed& in, std::vector<Chunk>& c) {
       c = in.Chunks();
       std::swap(c[1], c[2]);
     },
     {}},
    {"image data cut short",
     [](Indexed& in, std::vector<Chunk>& c) {
       // The stream is cut halfway into the last segment, so only that segment loses data.
       in.stream.resize(in.offsets.back() + (in.stream.size() - in.offsets.back()) / 2);
       c = in.Chunks();
     },
     {kBrokenFrames - 1}},
    {"stream ending a row early",
     [](Indexed& in, std::vector<Chunk>& c) {
       std::vector<unsigned char> raw = in.Raw();
       // Drops the last row, so the last segment has 10 rows of data instead of 11.
       raw.resize(raw.size() - in.RowBytes());
       in.Deflate(raw);
       c = in.Chunks();
     },
     {kBrokenFrames - 1}},
    {"unknown filter byte",
     [](Indexed& in, std::vector<Chunk>& c) {
       // Row 27 lies in segment 2 (rows 22 to 32); filter 5 is outside PNG's filters 0 to 4.
       SetRawFilter(in, 2 * kBrokenH + 5, 5);
       c = in.Chunks();
     },
     {2}},
    {"segment's first row filtered against the row above",
     [](Indexed& in, std::vector<Chunk>& c) {
       // Row 44 is segment 4's first row. Up needs row 43 from the segment before, which a segment
       // decoded alone does not have.
       SetRawFilter(in, 4 * kBrokenH, 2); // Up
       c = in.Chunks();
     },
     {4}},
};

TEST(BrokenIndex, DecodesSafelyAsTransparentSegmentsOrWithoutTheIndex) {
  TempDir dir;
  const fs::path good = fs::path(dir.Path()) / "good.png";
  const Indexed original = MakeIndexed(good);
  int w = 0, h = 0;
  const Words want = StbReference(good, w, h);
  ASSERT_EQ(h, kBrokenH * kBrokenFrames);
  {
    // The test's own indexing is sound: the file it writes decodes by segments, unchanged.
    Indexed same = original;
    const fs::path file = WritePng(fs::path(dir.Path()) / "same.png", same.Chunks());
    const auto image = APIBitmap::Load(file.string(), 1);
    ASSERT_TRUE(image && image->IsSegmented());
    image->GetSurface();
    ASSERT_EQ(FirstRowDiffering(SurfaceWords(*image), want, w, h), h);
  }
  for (const BrokenCase& test : kBrokenCases) {
    SCOPED_TRACE(test.name);
    Indexed damaged = original;
    std::vector<Chunk> chunks;
    // damage receives an empty chunk list and fills it.
    test.damage(damaged, chunks);
    const fs::path file = WritePng(fs::path(dir.Path()) / "broken.png", chunks);
    const auto image = APIBitmap::Load(file.string(), 1);
    ASSERT_TRUE(image);
    // Cases with transparent segments keep the index; the others must drop it and decode as a
    // plain PNG.
    EXPECT_EQ(image->IsSegmented(), !test.transparentSegments.empty());
    // Out of order, as a knob would ask, then the rest.
    image->EnsureRows(h - 1, h);
    image->EnsureRows(0, 1);
    // GetSurface finishes every segment still pending.
    image->GetSurface();
    EXPECT_TRUE(image->IsFullyDecoded());
    const Words got = SurfaceWords(*image);
    for (int s = 0; s < kBrokenFrames; ++s) {
      // Segment s spans rows s × 11 to s × 11 + 10.
      const int first = s * kBrokenH, end = first + kBrokenH;
      const bool broken =
          std::find(test.transparentSegments.begin(), test.transparentSegments.end(), s) !=
          test.transparentSegments.end();
      if (broken) {
        EXPECT_TRUE(RowsAreZero(got, w, first, end)) << "segment " << s;
      } else {
        EXPECT_TRUE(
            std::equal(got.begin() + first * w, got.begin() + end * w, want.begin() + first * w))
            << "segment " << s;
      }
    }
  }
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
  // Ten seconds of view time run the idle ticks that decode the remaining rows.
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
  // More than a quarter of the rows arrive before the cut; every row from the first difference on
  // is zero.
  EXPECT_GT(reached, h / 4);
  EXPECT_LT(reached, h);
  EXPECT_TRUE(RowsAreZero(got, w, reached, h));
}

TEST(BrokenPng, CorruptDataEndsTheDecodingWithoutHarm) {
  TempDir dir;
  const fs::path file = DamagedCopy(dir, "SKNOB.png", [](std::vector<char>& b) {
    // Inverts 64 bytes in the middle of the file; the checksums there no longer match.
    for (size_t i = b.size() / 2; i < b.size() / 2 + 64; ++i)
      b[i] = static_cast<char>(~b[i]);
  });
  int w = 0, h = 0;
  const Words want = StbReference(ArtFile("SKNOB.png"), w, h);
  const auto image = APIBitmap::Load(file.string(), 1);
  ASSERT_TRUE(image);
  image->EnsureRows(0, 1);
  image->GetSurface();
  EXPECT_TRUE(image->IsFullyDecoded());
  const Words got = SurfaceWords(*image);
  // Row 0, asked for first, decodes; the last row stays zero.
  EXPECT_GT(FirstRowDiffering(got, want, w, h), 0);
  EXPECT_TRUE(RowsAreZero(got, w, h - 1, h));
}

TEST(BrokenPng, UnreadableHeaderIsNotLoaded) {
  TempDir dir;
  // 20 bytes end inside the header chunk.
  const fs::path cut = DamagedCopy(dir, "BUTTON.png", [](std::vector<char>& b) { b.resize(20); });
  const long filesBefore = OpenFiles();
  EXPECT_EQ(APIBitmap::Load(cut.string(), 1), nullptr);
  EXPECT_EQ(OpenFiles(), filesBefore);
  const fs::path badHeader = DamagedCopy(dir, "BUTTON@2x.png", [](std::vector<char>& b) {
    b[20] = static_cast<char>(~b[20]); // the width, under the header's checksum
  });
  EXPECT_EQ(APIBitmap::Load(badHeader.string(), 1), nullptr);
}

// A PNG whose header claims w x h RGBA pixels, with a few bytes of image data.
fs::path WritePngHeaderOnly(const fs::path& file, uint32_t w, uint32_t h) {
  std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr.push_back(static_cast<unsigned char>(v >> shift));
  // Bit depth 8 and colour type 6, then compression, filter and interlace all 0.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
  AppendChunk(out, "IHDR", ihdr);
  AppendChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00});
  AppendChunk(out, "IEND", {});
  return WriteBytes(file, out);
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
  // Refused from the header's size alone, before any surface is made.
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
