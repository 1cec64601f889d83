#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Small drawing toolkit shared by the skin's painters: owned Cairo objects, colours, polar
// geometry in editor units, blurred masks for shadows and glows, and per-pixel textures.

namespace velm::skin {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent image surface of the given size in device pixels. Throws on failure.
SurfacePtr MakeSurface(int widthPx, int heightPx, cairo_format_t format = CAIRO_FORMAT_ARGB32);

// A context on the surface whose user space is editor units: device = units x scale.
ContextPtr MakeContext(cairo_surface_t* surface, double scale);

// Straight (not premultiplied) colour, components 0..1.
struct Rgba {
  double r, g, b, a = 1.0;
};

constexpr Rgba Hex(std::uint32_t rgb, double alpha = 1.0) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}
constexpr Rgba WithAlpha(Rgba c, double alpha) {
  return {c.r, c.g, c.b, alpha};
}
Rgba Blend(Rgba a, Rgba b, double t); // t = 0 gives a

void SetSource(cairo_t* cr, Rgba c);
void AddStop(cairo_pattern_t* gradient, double offset, Rgba c);

// Point at `radius` from (cx, cy) in the direction `angleDeg` (degrees from 12 o'clock,
// clockwise).
struct Point {
  double x, y;
};
Point Polar(double cx, double cy, double radius, double angleDeg);

// Adds an arc from angle a0 to a1 (same convention, a0 <= a1) as a new sub-path.
void ArcPath(cairo_t* cr, double cx, double cy, double radius, double a0Deg, double a1Deg);

// Draws `shape` (which fills or strokes in editor units) into an alpha mask the size of the
// target, blurs the mask to a Gaussian of `sigma` editor units, then paints `colour` through it
// offset by (dx, dy) editor units. Shadows and glows are made this way.
void PaintBlurred(cairo_t* target, double scale, double sigma, double dx, double dy, Rgba colour,
                  const std::function<void(cairo_t*)>& shape);

// Blurs an A8 surface in place with three box passes approximating a Gaussian of sigma pixels.
void BlurAlpha(cairo_surface_t* mask, double sigmaPx);

// Deterministic hash noise: a value in -1..1 for integer lattice point (x, y) and a seed.
double LatticeNoise(std::int64_t x, std::int64_t y, std::uint32_t seed);

// Smooth value noise in -1..1 with unit lattice spacing.
double ValueNoise(double x, double y, std::uint32_t seed);

// Fills every pixel of an ARGB32 surface from a function of the pixel centre in editor units
// (x, y); `shade` returns a straight colour. Supersamples n x n per pixel.
void ShadePixels(cairo_surface_t* surface, double scale, int supersample,
                 const std::function<Rgba(double x, double y)>& shade);

} // namespace velm::skin
