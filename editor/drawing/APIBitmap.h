#pragma once
// A decoded image in the drawing backend's format (Cairo's premultiplied ARGB32), with the
// scale of the file it was read from. Shared by every bitmap that uses the same file.
//
// A non-interlaced PNG is decoded lazily straight into the surface's own memory: rows not decoded
// yet are transparent. A file with a restart index (our skin's) is decoded segment by segment
// (a strip's frames), in any order; any other file row by row from the top. The pixels are the
// same whenever and however they are decoded. Everything runs on the editor's thread.

#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class PngRowReader;
class PngSegmentReader;

class APIBitmap {
public:
  /** Takes ownership of a fully decoded ARGB32 image surface. */
  APIBitmap(cairo_surface_t* surface, int fileScale);
  /** Takes ownership of an ARGB32 image surface whose rows `reader` still has to decode. */
  APIBitmap(cairo_surface_t* surface, int fileScale, std::unique_ptr<PngRowReader> reader);
  /** Takes ownership of an ARGB32 image surface whose segments `segments` still has to decode. */
  APIBitmap(cairo_surface_t* surface, int fileScale, std::unique_ptr<PngSegmentReader> segments);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  /** Opens a PNG (decoding at most its header, or all of it when interlaced); nullptr for any
   *  other file, or one that cannot be read or is too large. */
  static std::shared_ptr<APIBitmap> Load(const std::string& path, int fileScale);

  /** The surface with every row decoded. */
  cairo_surface_t* GetSurface();
  /** The surface as decoded so far (see EnsureRows): rows not decoded yet are transparent. */
  cairo_surface_t* GetSurfaceAsDecoded() const { return mSurface; }
  /** Decodes the rows from `firstRow` to `endRow` (exclusive) that are not decoded yet: the
   *  segments that hold them, or for a file without an index every row above `endRow`. Broken
   *  data leaves rows transparent: a broken segment, or every row below a broken stream. */
  void EnsureRows(int firstRow, int endRow);
  /** Decodes more of what is left: at least one row (one segment for an indexed file), and
   *  more while within `maxPixels`; returns the number of pixels decoded. */
  long DecodeSlice(long maxPixels);
  /** How many rows are decoded (or given up on after broken data); for a file without an index
   *  they are the top ones. */
  int DecodedRows() const { return mDecodedRows; }
  bool IsFullyDecoded() const { return mDecodedRows >= mHeight; }
  /** Whether the image is decoded by segments (its file has a valid restart index). */
  bool IsSegmented() const { return !mSegmentDone.empty(); }

  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; } // 1, 2 or 3

private:
  void EnsureTopRows(int endRow);
  void DecodeSegment(int segment);

  cairo_surface_t* mSurface;
  int mWidth;
  int mHeight;
  int mScale;
  std::unique_ptr<PngRowReader> mReader;       // until every row is decoded
  std::unique_ptr<PngSegmentReader> mSegments; // until every segment is decoded
  std::vector<bool> mSegmentDone;              // per segment, for an indexed file
  int mNextSegment = 0;                        // segments above it are all decoded
  int mDecodedRows;
};

} // namespace iplug::igraphics
