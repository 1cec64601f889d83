#include "PicturePng.h"

#include "StbWrite.h"

namespace velmtool {

namespace {

constexpr int kBytesPerPixel = 4; // R, G, B, A

extern "C" void AppendBytes(void* context, void* data, int size) {
  auto* png = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  png->insert(png->end(), bytes, bytes + size);
}

} // namespace

bool EncodePng(const std::vector<uint32_t>& pixels, int widthPx, int heightPx,
               std::vector<uint8_t>& png) {
  if (widthPx <= 0 || heightPx <= 0 ||
      pixels.size() != static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx))
    return false;
  std::vector<uint8_t> rgba(pixels.size() * kBytesPerPixel);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    rgba[i * kBytesPerPixel + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * kBytesPerPixel + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * kBytesPerPixel + 2] = static_cast<uint8_t>(p);
    rgba[i * kBytesPerPixel + 3] = static_cast<uint8_t>(p >> 24);
  }
  png.clear();
  return stbi_write_png_to_func(&AppendBytes, &png, widthPx, heightPx, kBytesPerPixel, rgba.data(),
                                widthPx * kBytesPerPixel) != 0;
}

} // namespace velmtool
