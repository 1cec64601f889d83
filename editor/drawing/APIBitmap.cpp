#include "drawing/APIBitmap.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawing/PngRowReader.h"
#include "drawing/PngSegmentReader.h"

namespace iplug::igraphics {

namespace {

constexpr int kRGBA = 4;
// Larger images are refused rather than given that much memory (1 GiB of pixels).
constexpr size_t kMaxImageBytes = size_t{1} << 30;

// Ties the decoded pixel memory to the surface that uses it.
const cairo_user_data_key_t kPixelsKey{};

// Rounded c * a / 255 for 8-bit channels.
uint32_t Premultiply(uint32_t c, uint32_t a) {
  return (c * a + 127) / 255;
}

// Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel: 8-bit RGBA pixels
// are converted where they are.
void ConvertToPremultipliedWords(unsigned char* rgba, size_t nPixels) {
  for (size_t i = 0; i < nPixels; ++i) {
    unsigned char* px = rgba + i * kRGBA;
    const uint32_t a = px[3];
    const uint32_t word =
        a << 24 | Premultiply(px[0], a) << 16 | Premultiply(px[1], a) << 8 | Premultiply(px[2], a);
    std::memcpy(px, &word, sizeof word);
  }
}

// An ARGB32 surface over `pixels` (rows packed without padding) that frees them with `release`;
// nullptr, with the pixels freed, when Cairo cannot make one.
cairo_surface_t* WrapPixels(unsigned char* pixels, int w, int h, cairo_destroy_func_t release) {
  const int stride = w * kRGBA;
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != stride) {
    release(pixels);
    return nullptr;
  }
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kPixelsKey, pixels, release) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    release(pixels);
    return nullptr;
  }
  return surface;
}

// Interlaced rows arrive in passes over the whole image: all of it is decoded at once. A broken
// stream leaves the image transparent.
void DecodeInterlaced(PngRowReader& reader, cairo_surface_t* surface) {
  unsigned char* data = cairo_image_surface_get_data(surface);
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
  std::vector<unsigned char*> rows(static_cast<size_t>(reader.Height()));
  for (size_t y = 0; y < rows.size(); ++y)
    rows[y] = data + y * stride;
  if (reader.ReadImage(rows.data()))
    ConvertToPremultipliedWords(data, static_cast<size_t>(reader.Width()) * reader.Height());
  else
    std::memset(data, 0, stride * rows.size());
  cairo_surface_mark_dirty(surface);
}

// Zeroed pixel memory for a w x h surface, or nullptr when the image is too large. Memory that
// large comes as untouched pages: only the rows decoded are touched.
cairo_surface_t* MakeLazySurface(int width, int height) {
  const auto w = static_cast<size_t>(width);
  const auto h = static_cast<size_t>(height);
  if (h > kMaxImageBytes / kRGBA / w) return nullptr;
  auto* pixels = static_cast<unsigned char*>(std::calloc(w * h, kRGBA));
  if (!pixels) return nullptr;
  return WrapPixels(pixels, width, height, std::free);
}

std::shared_ptr<APIBitmap> LoadPng(const std::string& path, int fileScale) {
  if (std::unique_ptr<PngSegmentReader> segments = PngSegmentReader::Open(path)) {
    cairo_surface_t* surface = MakeLazySurface(segments->Width(), segments->Height());
    if (!surface) return nullptr;
    return std::make_shared<APIBitmap>(surface, fileScale, std::move(segments));
  }
  std::unique_ptr<PngRowReader> reader = PngRowReader::Open(path);
  if (!reader) return nullptr;
  cairo_surface_t* surface = MakeLazySurface(reader->Width(), reader->Height());
  if (!surface) return nullptr;
  if (reader->IsInterlaced()) {
    DecodeInterlaced(*reader, surface);
    return std::make_shared<APIBitmap>(surface, fileScale);
  }
  return std::make_shared<APIBitmap>(surface, fileScale, std::move(reader));
}

} // namespace

APIBitmap::APIBitmap(cairo_surface_t* surface, int fileScale)
    : APIBitmap(surface, fileScale, std::unique_ptr<PngRowReader>()) {}

APIBitmap::APIBitmap(cairo_surface_t* surface, int fileScale, std::unique_ptr<PngRowReader> reader)
    : mSurface(surface), mWidth(cairo_image_surface_get_width(surface)),
      mHeight(cairo_image_surface_get_height(surface)), mScale(fileScale),
      mReader(std::move(reader)), mDecodedRows(mReader ? 0 : mHeight) {}

APIBitmap::APIBitmap(cairo_surface_t* surface, int fileScale,
                     std::unique_ptr<PngSegmentReader> segments)
    : mSurface(surface), mWidth(cairo_image_surface_get_width(surface)),
      mHeight(cairo_image_surface_get_height(surface)), mScale(fileScale),
      mSegments(std::move(segments)),
      mSegmentDone(static_cast<size_t>(mSegments->SegmentCount()), false), mDecodedRows(0) {}

APIBitmap::~APIBitmap() {
  cairo_surface_destroy(mSurface);
}

std::shared_ptr<APIBitmap> APIBitmap::Load(const std::string& path, int fileScale) {
  return PngRowReader::IsPngFile(path) ? LoadPng(path, fileScale) : nullptr;
}

cairo_surface_t* APIBitmap::GetSurface() {
  EnsureRows(0, mHeight);
  return mSurface;
}

void APIBitmap::EnsureRows(int firstRow, int endRow) {
  const int first = std::max(firstRow, 0);
  const int end = std::min(endRow, mHeight);
  if (first >= end) return;
  if (!mSegments) {
    EnsureTopRows(end);
    return;
  }
  const int rowsPerSegment = mSegments->RowsPerSegment();
  for (int s = first / rowsPerSegment; s <= (end - 1) / rowsPerSegment && mSegments; ++s)
    DecodeSegment(s);
}

void APIBitmap::DecodeSegment(int segment) {
  if (mSegmentDone[static_cast<size_t>(segment)]) return;
  cairo_surface_flush(mSurface);
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(mSurface));
  const int firstRow = mSegments->SegmentFirstRow(segment);
  const int rows = mSegments->SegmentRows(segment);
  unsigned char* data = cairo_image_surface_get_data(mSurface) + firstRow * stride;
  // A broken segment is left transparent; the others still decode.
  if (mSegments->DecodeSegment(segment, data, stride))
    for (int r = 0; r < rows; ++r)
      ConvertToPremultipliedWords(data + r * stride, static_cast<size_t>(mWidth));
  cairo_surface_mark_dirty_rectangle(mSurface, 0, firstRow, mWidth, rows);
  mSegmentDone[static_cast<size_t>(segment)] = true;
  mDecodedRows += rows;
  while (mNextSegment < static_cast<int>(mSegmentDone.size()) &&
         mSegmentDone[static_cast<size_t>(mNextSegment)])
    ++mNextSegment;
  // The image data is held only as long as something is left to decode.
  if (mDecodedRows >= mHeight) mSegments.reset();
}

void APIBitmap::EnsureTopRows(int end) {
  if (end <= mDecodedRows || !mReader) return;
  cairo_surface_flush(mSurface);
  unsigned char* data = cairo_image_surface_get_data(mSurface);
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(mSurface));
  const int first = mDecodedRows;
  int y = first;
  for (; y < end; ++y) {
    unsigned char* row = data + static_cast<size_t>(y) * stride;
    if (!mReader->ReadRow(row)) break;
    ConvertToPremultipliedWords(row, static_cast<size_t>(mWidth));
  }
  if (y > first) cairo_surface_mark_dirty_rectangle(mSurface, 0, first, mWidth, y - first);
  // After a broken stream nothing more can be decoded: the other rows stay transparent.
  mDecodedRows = y < end ? mHeight : y;
  if (mDecodedRows >= mHeight) mReader.reset();
}

long APIBitmap::DecodeSlice(long maxPixels) {
  if (IsFullyDecoded()) return 0;
  if (mSegments) {
    // Whole segments, the next ones not decoded yet, at least one.
    long pixels = 0;
    while (mSegments) {
      const long segmentPixels = static_cast<long>(mSegments->SegmentRows(mNextSegment)) * mWidth;
      if (pixels > 0 && pixels + segmentPixels > maxPixels) break;
      DecodeSegment(mNextSegment);
      pixels += segmentPixels;
    }
    return pixels;
  }
  const long rows =
      std::min(std::max(1L, maxPixels / mWidth), static_cast<long>(mHeight - mDecodedRows));
  EnsureTopRows(mDecodedRows + static_cast<int>(rows));
  return rows * mWidth;
}

} // namespace iplug::igraphics
