/*
 * Turns a 0xRRGGBB colour into a pixel value of a given visual. On true- and direct-colour visuals
 * each 8-bit channel is scaled into its mask's bit field; any other visual gets a colour allocated
 * in the colormap, or the screen's black pixel.
 */
#include "X11PixelValue.h"

namespace iplug::igraphics {

namespace {

constexpr int kChannelBits = 8;
constexpr uint32_t kChannelMax = 0xff;

/** An 8-bit channel value spread over `mask`'s bits. */
unsigned long IntoMask(uint32_t value, unsigned long mask) {
  // Finds the mask's lowest set bit and the run of set bits above it, then rescales the value to
  // that width: mask 0xf800 (5 bits at shift 11) with value 0xff gives 0x1f << 11.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1))
    ++shift;
  int bits = 0;
  while ((mask >> (shift + bits)) & 1)
    ++bits;
  const unsigned long scaled = bits >= kChannelBits
                                   ? static_cast<unsigned long>(value) << (bits - kChannelBits)
                                   : value >> (kChannelBits - bits);
  return (scaled << shift) & mask;
}

} // namespace

unsigned long X11PixelValue(Display* display, Visual* visual, int depth, Colormap colormap,
                            uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & kChannelMax, g = (rgb >> 8) & kChannelMax, b = rgb & kChannelMax;
  if (visual && (visual->c_class == TrueColor || visual->c_class == DirectColor)) {
    const unsigned long colourBits = visual->red_mask | visual->green_mask | visual->blue_mask;
    // At depth 32 the shift would be undefined, hence the explicit all-ones value; bits within the
    // depth but outside the colour masks are set.
    const unsigned long depthBits = depth >= 32 ? 0xffffffffUL : (1UL << depth) - 1;
    return IntoMask(r, visual->red_mask) | IntoMask(g, visual->green_mask) |
           IntoMask(b, visual->blue_mask) | (depthBits & ~colourBits); // the rest: opaque alpha
  }
  XColor colour{};
  // Multiplying by 0x101 spreads 8 bits over XColor's 16-bit range: 0xff becomes 0xffff.
  colour.red = static_cast<unsigned short>(r * 0x101);
  colour.green = static_cast<unsigned short>(g * 0x101);
  colour.blue = static_cast<unsigned short>(b * 0x101);
  colour.flags = DoRed | DoGreen | DoBlue;
  if (colormap != 0 && XAllocColor(display, colormap, &colour)) return colour.pixel;
  return BlackPixel(display, DefaultScreen(display));
}

} // namespace iplug::igraphics
