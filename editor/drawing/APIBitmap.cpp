#include "drawing/APIBitmap.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>

#include "drawing/Stb.h"

namespace iplug::igraphics {

namespace {

constexpr int kRGBA = 4;

// Rounded c * a / 255 for 8-bit channels.
uint32_t Premultiply(uint32_t c, uint32_t a) {
  return (c * a + 127) / 255;
}

} // namespace

APIBitmap::APIBitmap(cairo_surface_t* surface, int fileScale)
    : mSurface(surface), mWidth(cairo_image_surface_get_width(surface)),
      mHeight(cairo_image_surface_get_height(surface)), mScale(fileScale) {}

APIBitmap::~APIBitmap() {
  cairo_surface_destroy(mSurface);
}

std::shared_ptr<APIBitmap> APIBitmap::Load(const std::string& path, int fileScale) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* rgba = stbi_load(path.c_str(), &w, &h, &channels, kRGBA);
  if (!rgba) return nullptr;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    stbi_image_free(rgba);
    return nullptr;
  }

  // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const stbi_uc* src = rgba + static_cast<size_t>(y) * w * kRGBA;
    auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x, src += kRGBA) {
      const uint32_t a = src[3];
      dst[x] = a << 24 | Premultiply(src[0], a) << 16 | Premultiply(src[1], a) << 8 |
               Premultiply(src[2], a);
    }
  }
  cairo_surface_mark_dirty(surface);
  stbi_image_free(rgba);
  return std::make_shared<APIBitmap>(surface, fileScale);
}

} // namespace iplug::igraphics
