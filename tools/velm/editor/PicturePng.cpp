/*
 * Copies straight-alpha ARGB pixels into a Cairo ARGB32 image surface, premultiplying each one,
 * then lets Cairo's PNG writer stream the file's bytes into a vector through AppendBytes.
 */
#include "PicturePng.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>

namespace velmtool {

namespace {

constexpr uint32_t kByteMax = 255;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* png = static_cast<std::vector<uint8_t>*>(closure);
  // Each chunk Cairo hands over is appended to the vector passed as the closure, so the PNG
  // arrives in order.
  png->insert(png->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo holds colours premultiplied by alpha; PNG stores them straight, and Cairo's writer
// divides again.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  // Opaque pixels are unchanged, and alpha 0 turns every channel to 0.
  if (alpha == kByteMax) return argb;
  const auto scale = [alpha](uint32_t channel) {
    // Rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    return (channel * alpha + kByteMax / 2) / kByteMax;
  };
  return (alpha << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
         scale(argb & 0xFF);
}

} // namespace

bool EncodePng(const std::vector<uint32_t>& pixels, int widthPx, int heightPx,
               std::vector<uint8_t>& png) {
  // A size that does not match the pixel count is refused before any surface is made.
  if (widthPx <= 0 || heightPx <= 0 ||
      pixels.size() != static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx))
    return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  // Cairo requires a flush before its pixel memory is written directly and mark_dirty afterwards.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Stride is in bytes and may exceed widthPx * 4, so each row start comes from it and not from
  // the width.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < heightPx; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < widthPx; ++x)
      row[x] = Premultiplied(pixels[static_cast<size_t>(y) * widthPx + x]);
  }
  cairo_surface_mark_dirty(surface);
  // The vector is emptied first, so its bytes come only from this call.
  png.clear();
  const bool ok =
      cairo_surface_write_to_png_stream(surface, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

} // namespace velmtool
