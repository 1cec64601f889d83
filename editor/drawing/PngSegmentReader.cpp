#include "drawing/PngSegmentReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "drawing/PngSegmentIndex.h"

namespace iplug::igraphics {

namespace {

namespace pi = png_index;

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu; // PNG's limit
// A larger image data stream is left to libpng (and its 32-bit offsets would not reach it).
constexpr size_t kMaxStreamBytes = size_t{1} << 30;
constexpr size_t kChunkHeadBytes = 8;
constexpr size_t kCrcBytes = 4;
constexpr size_t kHeaderChunkBytes = 13;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kSkipChecksums = true; // mutated data reaches the index and segment decoding
#else
constexpr bool kSkipChecksums = false;
#endif

bool IsType(const unsigned char* type, const char (&want)[5]) {
  return std::memcmp(type, want, 4) == 0;
}

// The first letter's case tells whether a decoder must understand the chunk.
bool IsCritical(const unsigned char* type) {
  return (type[0] & 0x20) == 0;
}

bool ChecksumMatches(std::FILE* file, const unsigned char* type, const unsigned char* data,
                     size_t size) {
  unsigned char stored[kCrcBytes];
  if (std::fread(stored, 1, kCrcBytes, file) != kCrcBytes) return false;
  uLong crc = crc32(0L, type, 4);
  crc = crc32(crc, data, static_cast<uInt>(size));
  return kSkipChecksums || pi::ReadBigEndian32(stored) == static_cast<std::uint32_t>(crc);
}

// A zlib header for deflate without a preset dictionary, with its check bits right.
bool IsZlibHeader(const unsigned char* h) {
  constexpr unsigned kDeflate = 8, kMaxWindowLog = 7, kPresetDictionary = 0x20, kCheck = 31;
  return (h[0] & 0x0F) == kDeflate && (h[0] >> 4) <= kMaxWindowLog &&
         (h[1] & kPresetDictionary) == 0 && (h[0] * 256u + h[1]) % kCheck == 0;
}

// PNG's row filters undone in place: `row` holds the filtered bytes and gets the pixels;
// `prior` is the row above as decoded (zeros for none).
void Unfilter(std::uint8_t filter, unsigned char* row, const unsigned char* prior, size_t bytes) {
  constexpr size_t bpp = pi::kBytesPerPixel;
  switch (filter) {
  case pi::kSub:
    for (size_t i = bpp; i < bytes; ++i)
      row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
    break;
  case pi::kUp:
    for (size_t i = 0; i < bytes; ++i)
      row[i] = static_cast<unsigned char>(row[i] + prior[i]);
    break;
  case pi::kAverage:
    for (size_t i = 0; i < bytes; ++i) {
      const int left = i >= bpp ? row[i - bpp] : 0;
      row[i] = static_cast<unsigned char>(row[i] + (left + prior[i]) / 2);
    }
    break;
  case pi::kPaeth:
    for (size_t i = 0; i < bytes; ++i) {
      const int left = i >= bpp ? row[i - bpp] : 0;
      const int upperLeft = i >= bpp ? prior[i - bpp] : 0;
      row[i] = static_cast<unsigned char>(row[i] + pi::Paeth(left, prior[i], upperLeft));
    }
    break;
  default:
    break; // None
  }
}

} // namespace

std::unique_ptr<PngSegmentReader> PngSegmentReader::Open(const std::string& path) {
  std::unique_ptr<PngSegmentReader> reader(new PngSegmentReader);
  std::FILE* file = std::fopen(path.c_str(), "rbe"); // close-on-exec
  if (!file) return nullptr;
  const bool ok = reader->ReadChunks(file);
  std::fclose(file);
  if (!ok || reader->mOffsets.empty() || reader->mStream.size() < pi::kZlibHeaderBytes ||
      !IsZlibHeader(reader->mStream.data()) || reader->mOffsets.front() != pi::kZlibHeaderBytes)
    return nullptr;
  // Segments start in order, each inside the stream.
  for (size_t i = 1; i < reader->mOffsets.size(); ++i)
    if (reader->mOffsets[i] <= reader->mOffsets[i - 1]) return nullptr;
  if (reader->mOffsets.back() >= reader->mStream.size()) return nullptr;
  return reader;
}

bool PngSegmentReader::ReadChunks(std::FILE* file) {
  unsigned char signature[sizeof kSignature];
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
      std::memcmp(signature, kSignature, sizeof kSignature) != 0)
    return false;
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, sizeof kSignature, SEEK_SET) != 0) return false;
  const auto fileSize = static_cast<size_t>(end);
  bool sawHeader = false;
  std::vector<unsigned char> data;
  for (;;) {
    unsigned char head[kChunkHeadBytes];
    if (std::fread(head, 1, kChunkHeadBytes, file) != kChunkHeadBytes) return false;
    const std::uint32_t length = pi::ReadBigEndian32(head);
    const unsigned char* type = head + 4;
    // The header comes first, once; a chunk is never longer than what the file has left.
    const long at = std::ftell(file);
    if (length > kMaxChunkLength || at < 0 ||
        length + kCrcBytes > fileSize - static_cast<size_t>(at) ||
        IsType(type, "IHDR") == sawHeader)
      return false;
    if (IsType(type, "IDAT")) {
      // The index must come before the image data.
      if (mOffsets.empty()) return false;
      if (mStream.empty()) mStream.reserve(fileSize - static_cast<size_t>(at));
      const size_t size = mStream.size();
      if (length > kMaxStreamBytes - size) return false;
      mStream.resize(size + length);
      if (std::fread(mStream.data() + size, 1, length, file) != length ||
          !ChecksumMatches(file, type, mStream.data() + size, length))
        return false;
      continue;
    }
    const bool known =
        IsType(type, "IHDR") || IsType(type, "IEND") || std::memcmp(type, pi::kChunkType, 4) == 0;
    if (!known) {
      // Critical chunks other than a suggested palette are left to libpng; ancillary ones skipped.
      if (IsCritical(type) && !IsType(type, "PLTE")) return false;
      if (std::fseek(file, static_cast<long>(length) + static_cast<long>(kCrcBytes), SEEK_CUR) != 0)
        return false;
      continue;
    }
    data.resize(length);
    if (std::fread(data.data(), 1, length, file) != length ||
        !ChecksumMatches(file, type, data.data(), length))
      return false;
    if (IsType(type, "IEND")) return true;
    if (IsType(type, "IHDR")) {
      if (length != kHeaderChunkBytes) return false;
      const std::uint32_t w = pi::ReadBigEndian32(data.data());
      const std::uint32_t h = pi::ReadBigEndian32(data.data() + 4);
      if (w == 0 || h == 0 || w > kMaxChunkLength || h > kMaxChunkLength ||
          data[8] != pi::kBitDepth || data[9] != pi::kColourTypeRgba || data[10] != 0 ||
          data[11] != 0 || data[12] != 0)
        return false;
      mWidth = static_cast<int>(w);
      mHeight = static_cast<int>(h);
      sawHeader = true;
    } else if (!mOffsets.empty() || !mStream.empty() || !ParseIndex(data)) {
      return false; // one index, before the image data, that fits the header
    }
  }
}

bool PngSegmentReader::ParseIndex(const std::vector<unsigned char>& data) {
  if (data.size() < pi::kHeaderBytes || data[0] != pi::kVersion) return false;
  const std::uint32_t rows = pi::ReadBigEndian32(data.data() + 1);
  const std::uint32_t count = pi::ReadBigEndian32(data.data() + 5);
  if (rows == 0) return false;
  // The segments cover the rows exactly: all but the last are full.
  const std::uint64_t expected = (static_cast<std::uint64_t>(mHeight) + rows - 1) / rows;
  if (count != expected || data.size() != pi::kHeaderBytes + pi::kOffsetBytes * count) return false;
  mRowsPerSegment =
      static_cast<int>(std::min<std::uint32_t>(rows, static_cast<std::uint32_t>(mHeight)));
  mOffsets.resize(count);
  for (std::uint32_t i = 0; i < count; ++i)
    mOffsets[i] = pi::ReadBigEndian32(data.data() + pi::kHeaderBytes + pi::kOffsetBytes * i);
  return true;
}

int PngSegmentReader::SegmentRows(int segment) const {
  const int first = SegmentFirstRow(segment);
  return mHeight - first < mRowsPerSegment ? mHeight - first : mRowsPerSegment;
}

bool PngSegmentReader::DecodeSegment(int segment, unsigned char* firstRow, size_t stride) const {
  if (segment < 0 || segment >= SegmentCount()) return false;
  if (InflateAndUnfilter(segment, firstRow, stride)) return true;
  for (int r = 0; r < SegmentRows(segment); ++r)
    std::memset(firstRow + static_cast<size_t>(r) * stride, 0,
                static_cast<size_t>(mWidth) * pi::kBytesPerPixel);
  return false;
}

bool PngSegmentReader::InflateAndUnfilter(int segment, unsigned char* firstRow,
                                          size_t stride) const {
  const size_t rowBytes = static_cast<size_t>(mWidth) * pi::kBytesPerPixel;
  const size_t begin = mOffsets[static_cast<size_t>(segment)];
  const size_t end =
      segment + 1 < SegmentCount() ? mOffsets[static_cast<size_t>(segment) + 1] : mStream.size();
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false; // raw deflate, no zlib header
  z.next_in = const_cast<Bytef*>(mStream.data() + begin);
  z.avail_in = static_cast<uInt>(end - begin);
  const std::vector<unsigned char> zeros(rowBytes, 0);
  unsigned char filter = 0;
  bool ok = true;
  for (int r = 0; ok && r < SegmentRows(segment); ++r) {
    unsigned char* row = firstRow + static_cast<size_t>(r) * stride;
    // Each row is its filter byte, then the filtered pixels in place.
    z.next_out = &filter;
    z.avail_out = 1;
    for (unsigned char* target : {static_cast<unsigned char*>(nullptr), row}) {
      if (target) {
        z.next_out = target;
        z.avail_out = static_cast<uInt>(rowBytes);
      }
      while (ok && z.avail_out > 0) {
        const int ret = inflate(&z, Z_NO_FLUSH);
        // The stream ending early, or input running out (Z_BUF_ERROR), is as bad as an error.
        ok = ret == Z_OK || (ret == Z_STREAM_END && z.avail_out == 0);
        if (ret == Z_STREAM_END) break;
      }
    }
    // Past the first segment, a segment's first row must not refer to the row above.
    const bool refersAbove = filter >= pi::kUp;
    ok = ok && filter < pi::kFilterCount && !(r == 0 && segment > 0 && refersAbove);
    if (ok) Unfilter(filter, row, r == 0 ? zeros.data() : row - stride, rowBytes);
  }
  inflateEnd(&z);
  return ok;
}

} // namespace iplug::igraphics
