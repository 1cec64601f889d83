#pragma once
// A PNG file with a valid restart index (drawing/PngSegmentIndex.h): any segment of rows decoded
// on its own, from the image data held in memory, as 8-bit RGBA. Open refuses (nullptr) every
// file without such an index, or whose structure does not hold together (chunks cut short, a
// checksum that does not match, offsets outside the image data): those take libpng's path. A
// segment whose data turns out inconsistent is left transparent; nothing is read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class PngSegmentReader {
public:
  static std::unique_ptr<PngSegmentReader> Open(const std::string& path);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int RowsPerSegment() const { return mRowsPerSegment; }
  int SegmentCount() const { return static_cast<int>(mOffsets.size()); }
  int SegmentFirstRow(int segment) const { return segment * mRowsPerSegment; }
  int SegmentRows(int segment) const;

  /** Decodes segment `segment` into its rows as 8-bit RGBA, the first at `firstRow`, each
   *  `stride` bytes after the one before. False, with those rows zeroed, when its data is
   *  inconsistent. */
  bool DecodeSegment(int segment, unsigned char* firstRow, size_t stride) const;

private:
  PngSegmentReader() = default;
  bool ReadChunks(std::FILE* file);
  bool ParseIndex(const std::vector<unsigned char>& data);
  bool InflateAndUnfilter(int segment, unsigned char* firstRow, size_t stride) const;

  int mWidth = 0;
  int mHeight = 0;
  int mRowsPerSegment = 0;
  std::vector<std::uint32_t> mOffsets; // each segment's start in mStream
  std::vector<unsigned char> mStream;  // the IDAT chunks' data, concatenated
};

} // namespace iplug::igraphics
