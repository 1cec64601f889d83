#include "drawing/APIBitmap.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>

#include "drawing/Stb.h"

namespace iplug::igraphics {

namespace {

constexpr int kRGBA = 4;

// Ties the decoded pixel memory to the surface that uses it.
const cairo_user_data_key_t kPixelsKey{};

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
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, kRGBA);
  if (!pixels) return nullptr;

  // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel, rows packed
  // without padding: the decoded buffer is converted where it is and becomes the surface's
  // memory, freed with the surface.
  const int stride = w * kRGBA;
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != stride) {
    stbi_image_free(pixels);
    return nullptr;
  }
  const size_t nPixels = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < nPixels; ++i) {
    stbi_uc* px = pixels + i * kRGBA;
    const uint32_t a = px[3];
    const uint32_t word =
        a << 24 | Premultiply(px[0], a) << 16 | Premultiply(px[1], a) << 8 | Premultiply(px[2], a);
    std::memcpy(px, &word, sizeof word);
  }

  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kPixelsKey, pixels, stbi_image_free) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    stbi_image_free(pixels);
    return nullptr;
  }
  return std::make_shared<APIBitmap>(surface, fileScale);
}

} // namespace iplug::igraphics
