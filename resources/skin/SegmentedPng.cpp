#include "SegmentedPng.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "drawing/PngSegmentIndex.h"

namespace velm::skin {

namespace {

namespace pi = iplug::igraphics::png_index;

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Level 7 keeps the files within 2 % of what Cairo's writer made (level 9 saves another 3 % but
// takes four times as long, 20 s of CPU for the whole skin, at every build).
constexpr int kCompressionLevel = 7;
// Image data is split into IDAT chunks of this many bytes (the last one shorter).
constexpr size_t kIdatChunkBytes = size_t{1} << 16;
constexpr size_t kDeflateBufferBytes = size_t{1} << 16;

void PutBigEndian32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

void AppendChunk(std::vector<unsigned char>& out, const char (&type)[4], const unsigned char* data,
                 size_t size) {
  PutBigEndian32(out, static_cast<std::uint32_t>(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  // The checksum covers the type and the data.
  PutBigEndian32(out, static_cast<std::uint32_t>(
                          crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

// One row of Cairo's premultiplied native-endian ARGB32 words as straight RGBA bytes, rounded
// as Cairo's PNG writer does.
void Unpremultiply(const unsigned char* argbRow, int width, unsigned char* rgba) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t word;
    std::memcpy(&word, argbRow + static_cast<size_t>(x) * 4, sizeof word);
    const std::uint32_t a = word >> 24;
    unsigned char* out = rgba + static_cast<size_t>(x) * 4;
    if (a == 0) {
      std::memset(out, 0, 4);
      continue;
    }
    out[0] = static_cast<unsigned char>((((word >> 16) & 0xFF) * 255 + a / 2) / a);
    out[1] = static_cast<unsigned char>((((word >> 8) & 0xFF) * 255 + a / 2) / a);
    out[2] = static_cast<unsigned char>(((word & 0xFF) * 255 + a / 2) / a);
    out[3] = static_cast<unsigned char>(a);
  }
}

// Filters `row` (prior: the row above, zeros for none) with `filter` into `out` (the filter
// byte, then the row's bytes); returns the sum of the filtered bytes read as signed magnitudes,
// the measure libpng's default heuristic minimises.
unsigned long FilterRow(pi::Filter filter, const unsigned char* row, const unsigned char* prior,
                        size_t bytes, unsigned char* out) {
  out[0] = filter;
  unsigned long sum = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const int a = i >= pi::kBytesPerPixel ? row[i - pi::kBytesPerPixel] : 0;
    const int b = prior[i];
    const int c = i >= pi::kBytesPerPixel ? prior[i - pi::kBytesPerPixel] : 0;
    int predicted = 0;
    switch (filter) {
    case pi::kNone:
      break;
    case pi::kSub:
      predicted = a;
      break;
    case pi::kUp:
      predicted = b;
      break;
    case pi::kAverage:
      predicted = (a + b) / 2;
      break;
    case pi::kPaeth:
      predicted = pi::Paeth(a, b, c);
      break;
    }
    const auto v = static_cast<unsigned char>(row[i] - predicted);
    out[i + 1] = v;
    sum += v < 128 ? v : 256 - v;
  }
  return sum;
}

// Deflates into a growing buffer; offsets are positions in the zlib stream.
class Deflater {
public:
  Deflater() {
    if (deflateInit(&mZ, kCompressionLevel) != Z_OK) throw std::runtime_error("deflateInit failed");
  }
  ~Deflater() { deflateEnd(&mZ); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void Feed(const unsigned char* data, size_t size, int flush) {
    mZ.next_in = const_cast<Bytef*>(data);
    mZ.avail_in = static_cast<uInt>(size);
    for (;;) {
      mZ.next_out = mBuffer.data();
      mZ.avail_out = static_cast<uInt>(mBuffer.size());
      const int ret = deflate(&mZ, flush);
      if (ret == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
      mStream.insert(mStream.end(), mBuffer.data(), mZ.next_out);
      // Done once every input byte is taken and the output was not cut short.
      if (flush == Z_FINISH ? ret == Z_STREAM_END : mZ.avail_out != 0 && mZ.avail_in == 0) break;
    }
  }
  size_t Size() const { return mStream.size(); }
  const std::vector<unsigned char>& Stream() const { return mStream; }

private:
  z_stream mZ{};
  std::array<unsigned char, kDeflateBufferBytes> mBuffer{};
  std::vector<unsigned char> mStream;
};

} // namespace

std::vector<unsigned char> EncodeSegmentedPng(cairo_surface_t* surface, int rowsPerSegment) {
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    throw std::runtime_error("only ARGB32 surfaces are written as PNG");
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (width <= 0 || height <= 0 || !data) throw std::runtime_error("cannot write an empty image");
  const int segmentRows = rowsPerSegment > 0 ? std::min(rowsPerSegment, height) : height;
  const int segments = (height + segmentRows - 1) / segmentRows;

  const size_t rowBytes = static_cast<size_t>(width) * pi::kBytesPerPixel;
  std::vector<unsigned char> prior(rowBytes, 0), row(rowBytes);
  std::vector<unsigned char> best(rowBytes + 1), trial(rowBytes + 1);
  std::vector<std::uint32_t> offsets;
  Deflater deflater;
  for (int y = 0; y < height; ++y) {
    const bool segmentStart = y % segmentRows == 0;
    if (segmentStart) {
      // Byte-aligned with no back-reference across: a raw inflate can start here.
      if (y > 0) deflater.Feed(nullptr, 0, Z_FULL_FLUSH);
      offsets.push_back(y == 0 ? pi::kZlibHeaderBytes
                               : static_cast<std::uint32_t>(deflater.Size()));
      std::fill(prior.begin(), prior.end(), 0);
    }
    Unpremultiply(data + static_cast<size_t>(y) * stride, width, row.data());
    // A segment's first row refers to nothing above it: None or Sub only.
    const int filters = segmentStart ? pi::kSub + 1 : pi::kFilterCount;
    unsigned long bestSum = ~0UL;
    for (int f = 0; f < filters; ++f) {
      const unsigned long sum =
          FilterRow(static_cast<pi::Filter>(f), row.data(), prior.data(), rowBytes, trial.data());
      if (sum < bestSum) {
        bestSum = sum;
        best.swap(trial);
      }
    }
    deflater.Feed(best.data(), best.size(), Z_NO_FLUSH);
    prior.swap(row);
  }
  deflater.Feed(nullptr, 0, Z_FINISH);

  std::vector<unsigned char> png(std::begin(kSignature), std::end(kSignature));
  std::vector<unsigned char> header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {pi::kBitDepth, pi::kColourTypeRgba, 0, 0, 0});
  AppendChunk(png, {'I', 'H', 'D', 'R'}, header.data(), header.size());

  std::vector<unsigned char> index{pi::kVersion};
  PutBigEndian32(index, static_cast<std::uint32_t>(segmentRows));
  PutBigEndian32(index, static_cast<std::uint32_t>(segments));
  for (const std::uint32_t offset : offsets)
    PutBigEndian32(index, offset);
  AppendChunk(png, pi::kChunkType, index.data(), index.size());

  const std::vector<unsigned char>& stream = deflater.Stream();
  for (size_t at = 0; at < stream.size(); at += kIdatChunkBytes)
    AppendChunk(png, {'I', 'D', 'A', 'T'}, stream.data() + at,
                std::min(kIdatChunkBytes, stream.size() - at));
  AppendChunk(png, {'I', 'E', 'N', 'D'}, nullptr, 0);
  return png;
}

void WriteSegmentedPng(cairo_surface_t* surface, int rowsPerSegment, const std::string& path) {
  const std::vector<unsigned char> png = EncodeSegmentedPng(surface, rowsPerSegment);
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      throw std::runtime_error("cannot write " + path);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("cannot write " + path + ": " + error.message());
  }
}

} // namespace velm::skin
