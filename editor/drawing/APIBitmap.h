#pragma once
// A decoded image in the drawing backend's format (Cairo's premultiplied ARGB32), with the
// scale of the file it was read from. Shared by every bitmap that uses the same file.

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class APIBitmap {
public:
  /** Takes ownership of an ARGB32 image surface. */
  APIBitmap(cairo_surface_t* surface, int fileScale);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  /** Decodes a PNG or JPEG file; nullptr when it cannot be read. */
  static std::shared_ptr<APIBitmap> Load(const std::string& path, int fileScale);

  cairo_surface_t* GetSurface() const { return mSurface; }
  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; } // 1, 2 or 3

private:
  cairo_surface_t* mSurface;
  int mWidth;
  int mHeight;
  int mScale;
};

} // namespace iplug::igraphics
