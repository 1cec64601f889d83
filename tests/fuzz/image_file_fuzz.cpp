// Fuzzes the editor's PNG decoding (the skin's images, or any file an edited bundle holds): any
// bytes after the PNG signature as a file, opened, decoded part way as a frame draw would, then
// whole. Beyond memory errors and undefined behaviour it checks what drawing relies on: every
// pixel is a valid premultiplied word (no channel above its alpha). PNG is the only image format
// the editor reads.

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "drawing/APIBitmap.h"

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPremultiplied(uint32_t word) {
  const uint32_t a = word >> 24;
  return (word >> 16 & 0xFF) <= a && (word >> 8 & 0xFF) <= a && (word & 0xFF) <= a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
    return 0;
  // An in-memory file with a path, as images are opened by name.
  const int fd = memfd_create("image", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (const auto image = iplug::igraphics::APIBitmap::Load(path, 1)) {
    // A frame from the middle first, as a knob showing it would ask (out of order for a file
    // with a restart index).
    image->EnsureRows(image->PixelHeight() / 2, image->PixelHeight() / 2 + 1);
    image->DecodeSlice(image->PixelWidth());
    cairo_surface_t* surface = image->GetSurface();
    if (!image->IsFullyDecoded()) __builtin_trap();
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image->PixelHeight(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride);
      for (int x = 0; x < image->PixelWidth(); ++x)
        if (!IsPremultiplied(row[x])) __builtin_trap();
    }
  }
  close(fd);
  return 0;
}
