#pragma once
// A decoded image in the drawing backend's format (Cairo's premultiplied ARGB32), with the
// scale of the file it was read from. Shared by every bitmap that uses the same file.
//
// A non-interlaced PNG is decoded lazily, row by row from the top, straight into the surface's
// own memory: rows not decoded yet are transparent. The pixels are the same whenever they are
// decoded. Everything runs on the editor's thread.

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class PngRowReader;

class APIBitmap {
public:
  /** Takes ownership of a fully decoded ARGB32 image surface. */
  APIBitmap(cairo_surface_t* surface, int fileScale);
  /** Takes ownership of an ARGB32 image surface whose rows `reader` still has to decode. */
  APIBitmap(cairo_surface_t* surface, int fileScale, std::unique_ptr<PngRowReader> reader);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  /** Opens a PNG (decoding at most its header, or all of it when interlaced); nullptr for any
   *  other file, or one that cannot be read or is too large. */
  static std::shared_ptr<APIBitmap> Load(const std::string& path, int fileScale);

  /** The surface with every row decoded. */
  cairo_surface_t* GetSurface();
  /** The surface as decoded so far (see EnsureRows): rows from DecodedRows() on may still be
   *  transparent. */
  cairo_surface_t* GetSurfaceAsDecoded() const { return mSurface; }
  /** Decodes the rows above `endRow` (exclusive) that are not decoded yet. A broken stream
   *  ends the decoding: the rows it did not reach stay transparent. */
  void EnsureRows(int endRow);
  /** Decodes the next rows, at least one and no more than `maxPixels` pixels' worth when rows
   *  are left; returns the number of pixels decoded. */
  long DecodeSlice(long maxPixels);
  /** Rows decoded from the top (or given up on after a broken stream). */
  int DecodedRows() const { return mDecodedRows; }
  bool IsFullyDecoded() const { return mDecodedRows >= mHeight; }

  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; } // 1, 2 or 3

private:
  cairo_surface_t* mSurface;
  int mWidth;
  int mHeight;
  int mScale;
  std::unique_ptr<PngRowReader> mReader; // until every row is decoded
  int mDecodedRows;
};

} // namespace iplug::igraphics
