/*
 * Helpers that the skin painters use to draw into Cairo image surfaces, in editor units scaled to
 * device pixels. PaintBlurred renders a shape into an A8 mask with the target's transform, then
 * blurs it in place with BlurAlpha. BlurAlpha runs the three box radii from BoxRadii, each as a
 * row pass then a column pass. The colour is then painted through the mask in device space. Both
 * BlurAlpha and ShadePixels flush the surface before touching its bytes and mark it dirty
 * afterwards. ValueNoise smooths the hashed values of LatticeNoise.
 */
#include "Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace velm::skin {

// On failure the unique_ptr still holds the error surface and destroys it while the exception
// unwinds.
SurfacePtr MakeSurface(int widthPx, int heightPx, cairo_format_t format) {
  SurfacePtr surface{cairo_image_surface_create(format, widthPx, heightPx)};
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(widthPx) + " x " +
                             std::to_string(heightPx) + " image surface");
  return surface;
}

// Example: scale 2 maps 240 x 657 editor units onto a 480 x 1314 pixel surface.
ContextPtr MakeContext(cairo_surface_t* surface, double scale) {
  ContextPtr cr{cairo_create(surface)};
  cairo_scale(cr.get(), scale, scale);
  return cr;
}

Rgba Blend(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

void SetSource(cairo_t* cr, Rgba c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void AddStop(cairo_pattern_t* gradient, double offset, Rgba c) {
  cairo_pattern_add_color_stop_rgba(gradient, offset, c.r, c.g, c.b, c.a);
}

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
} // namespace

// Angle 0 points up (y decreases) and 90 points right, e.g. Polar(0, 0, 1, 90) gives (1, 0).
Point Polar(double cx, double cy, double radius, double angleDeg) {
  const double a = angleDeg * kDegToRad;
  return {cx + radius * std::sin(a), cy - radius * std::cos(a)};
}

// The new sub-path keeps Cairo from drawing a line from the current point to the arc's start.
void ArcPath(cairo_t* cr, double cx, double cy, double radius, double a0Deg, double a1Deg) {
  cairo_new_sub_path(cr);
  // Cairo measures angles from the +x axis; ours start at 12 o'clock.
  cairo_arc(cr, cx, cy, radius, (a0Deg - 90.0) * kDegToRad, (a1Deg - 90.0) * kDegToRad);
}

namespace {

// One box blur of radius r along rows (or columns) of an 8-bit plane, treating outside as 0.
void BoxPass(std::vector<float>& plane, int width, int height, int r, bool alongRows) {
  const int lines = alongRows ? height : width;
  const int length = alongRows ? width : height;
  // Rows are contiguous, while a column steps one row's width per sample.
  const std::size_t step = alongRows ? 1 : static_cast<std::size_t>(width);
  // Each line is copied first, so the sliding sum reads unblurred values while results overwrite
  // the plane.
  std::vector<float> line(static_cast<std::size_t>(length));
  const float norm = 1.0f / static_cast<float>(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    const std::size_t base = alongRows
                                 ? static_cast<std::size_t>(l) * static_cast<std::size_t>(width)
                                 : static_cast<std::size_t>(l);
    for (int i = 0; i < length; ++i)
      line[static_cast<std::size_t>(i)] = plane[base + i * step];
    // Seeds the window [-r, r] around index 0; samples outside the line count as zero.
    double sum = 0;
    for (int i = -r; i <= r; ++i)
      if (i >= 0 && i < length) sum += line[static_cast<std::size_t>(i)];
    // Example with r = 1 over a, b, c: outputs (a+b)/3, (a+b+c)/3 and (b+c)/3.
    for (int i = 0; i < length; ++i) {
      plane[base + i * step] = static_cast<float>(sum) * norm;
      const int out = i - r;
      const int in = i + r + 1;
      if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
      if (in < length) sum += line[static_cast<std::size_t>(in)];
    }
  }
}

// Box radii whose three passes approximate a Gaussian of sigma (boxes of odd width).
std::array<int, 3> BoxRadii(double sigma) {
  constexpr int kPasses = 3;
  // Example: sigma 2 gives sqrt(17) ≈ 4.12, then lower 3 and upper 5. m rounds (48 − 27 − 36 − 9)
  // / −16 = 1.5 up to 2, so the radii are {1, 1, 2}.
  const double ideal = std::sqrt(12.0 * sigma * sigma / kPasses + 1.0);
  int lower = static_cast<int>(std::floor(ideal));
  // Widths are kept odd so (width − 1) / 2 is a whole radius.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round(
      (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) /
      (-4.0 * lower - 4.0));
  std::array<int, 3> radii{};
  for (int i = 0; i < kPasses; ++i)
    radii[i] = ((i < m ? lower : upper) - 1) / 2;
  return radii;
}

} // namespace

void BlurAlpha(cairo_surface_t* mask, double sigmaPx) {
  // For small sigma, e.g. 0.5, all three widths come out as 1, so every radius is 0 and each pass
  // is skipped at the continue below.
  if (sigmaPx <= 0.25) return;
  cairo_surface_flush(mask);
  const int width = cairo_image_surface_get_width(mask);
  const int height = cairo_image_surface_get_height(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  // Float storage keeps fractions between passes. Rows are read by stride, which may exceed the
  // width.
  std::vector<float> plane(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      plane[static_cast<std::size_t>(y) * width + x] = data[y * stride + x];
  for (const int r : BoxRadii(sigmaPx)) {
    if (r <= 0) continue;
    BoxPass(plane, width, height, r, true);
    BoxPass(plane, width, height, r, false);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      data[y * stride + x] = static_cast<unsigned char>(
          std::clamp(std::lround(plane[static_cast<std::size_t>(y) * width + x]), 0L, 255L));
  cairo_surface_mark_dirty(mask);
}

void PaintBlurred(cairo_t* target, double scale, double sigma, double dx, double dy, Rgba colour,
                  const std::function<void(cairo_t*)>& shape) {
  cairo_surface_t* targetSurface = cairo_get_target(target);
  const int width = cairo_image_surface_get_width(targetSurface);
  const int height = cairo_image_surface_get_height(targetSurface);
  SurfacePtr mask = MakeSurface(width, height, CAIRO_FORMAT_A8);
  {
    // The scope destroys the mask context before the blur reads the mask's bytes. The target's
    // matrix then replaces the scale set by MakeContext.
    ContextPtr mcr = MakeContext(mask.get(), scale);
    // The shape is drawn in the target's current user space (editor units, translated).
    cairo_matrix_t matrix;
    cairo_get_matrix(target, &matrix);
    cairo_set_matrix(mcr.get(), &matrix);
    cairo_translate(mcr.get(), dx, dy);
    cairo_set_source_rgba(mcr.get(), 0, 0, 0, 1);
    shape(mcr.get());
  }
  // Sigma is given in editor units, so it is converted to pixels here.
  BlurAlpha(mask.get(), sigma * scale);
  cairo_save(target);
  // The identity matrix aligns the device-sized mask at pixel (0, 0). Save and restore keep the
  // caller's matrix and source.
  cairo_identity_matrix(target);
  SetSource(target, colour);
  cairo_mask_surface(target, mask.get(), 0, 0);
  cairo_restore(target);
}

double LatticeNoise(std::int64_t x, std::int64_t y, std::uint32_t seed) {
  // SplitMix64 finaliser over the packed lattice coordinates: fixed, portable, seedable.
  std::uint64_t z = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^
                    static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL ^
                    static_cast<std::uint64_t>(seed) * 0x165667B19E3779F9ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 53 bits divided by 2^52 span 0 up to just under 2, so the result lies in [-1, 1).
  return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx);
  const auto iy = static_cast<std::int64_t>(fy);
  // Smoothstep has zero slope at 0 and 1, so the noise shows no creases at cell edges. At integer
  // points it returns the lattice value exactly.
  auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
  const double tx = smooth(x - fx);
  const double ty = smooth(y - fy);
  const double top = std::lerp(LatticeNoise(ix, iy, seed), LatticeNoise(ix + 1, iy, seed), tx);
  const double bottom =
      std::lerp(LatticeNoise(ix, iy + 1, seed), LatticeNoise(ix + 1, iy + 1, seed), tx);
  return std::lerp(top, bottom, ty);
}

void ShadePixels(cairo_surface_t* surface, double scale, int supersample,
                 const std::function<Rgba(double x, double y)>& shade) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int n = std::max(1, supersample);
  for (int py = 0; py < height; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
    for (int px = 0; px < width; ++px) {
      double r = 0, g = 0, b = 0, a = 0; // premultiplied sums
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          // Sample offsets are (s + 0.5) / n, e.g. 0.25 and 0.75 for n = 2, and are divided by
          // scale to give editor units.
          const Rgba c = shade((px + (sx + 0.5) / n) / scale, (py + (sy + 0.5) / n) / scale);
          // Sums are premultiplied, so transparent samples add no colour.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      const double inv = 1.0 / (n * n);
      auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
      };
      const std::uint32_t alpha = byte(a * inv);
      // Clamping each channel to alpha keeps the pixel valid premultiplied ARGB32. Example: one
      // sample of red at alpha 0.5 gives alpha 128 and red 128, stored as 0x80800000.
      const auto channel = [&](double v) { return std::min(byte(v * inv), alpha); };
      row[px] = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  cairo_surface_mark_dirty(surface);
}

} // namespace velm::skin
