#include "KnobArt.h"

#include "Geometry.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace velm::skin {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::uint32_t kCapGrainSeed = 7;

// Wraps an angle in radians into -pi..pi.
double Wrap(double a) {
  return std::remainder(a, 2 * kPi);
}

double Lobe(double angle, double centre, double width) {
  const double d = Wrap(angle - centre) / width;
  return std::exp(-d * d);
}

// Spun (concentrically turned) metal seen from above with the light at the top: bright radial
// streaks where the grooves face the light, fine turning rings, a little darker towards the rim.
Rgba SpunMetal(double dx, double dy, const KnobStyle& style) {
  const double r = std::hypot(dx, dy);
  const double angle = std::atan2(dx, -dy); // from 12 o'clock, clockwise
  const double sheen = 0.20 * Lobe(angle, 0, 0.38) + 0.11 * Lobe(angle, kPi, 0.38) +
                       0.05 * Lobe(angle, 2.0, 0.55) + 0.05 * Lobe(angle, -2.0, 0.55);
  constexpr double kRingsPerUnit = 2.2;
  const double rings = 0.6 * ValueNoise(r * kRingsPerUnit, 0.5, kCapGrainSeed) +
                       0.4 * ValueNoise(r * kRingsPerUnit * 3.1, 7.5, kCapGrainSeed);
  const double rim = r / style.capRadius;
  const double light = style.capLightness + sheen + rings * (0.025 + 0.12 * sheen) -
                       0.06 * rim * rim + 0.04 * (-dy / style.capRadius);
  return {light * 0.97, light * 0.99, light * 1.03, 1.0};
}

// Satin anodised skirt: a soft sheen where its top flank faces the light.
Rgba SatinSheen(double dx, double dy, const KnobStyle&) {
  const double angle = std::atan2(dx, -dy);
  const double sheen = 0.22 * Lobe(angle, 0, 0.75) + 0.07 * Lobe(angle, kPi, 0.6);
  return WithAlpha(kHighlight, sheen);
}

// A frame-sized texture from a shader of the offset from the knob's centre, transparent beyond
// `radius` (the caller clips to the exact shape).
SurfacePtr RenderTexture(const KnobStyle& style, int scale, double radius,
                         Rgba (*shade)(double dx, double dy, const KnobStyle&)) {
  const int framePx = style.frameSize * scale;
  SurfacePtr texture = MakeSurface(framePx, framePx);
  const double centre = style.frameSize / 2.0;
  const int supersample = scale == 1 ? 3 : 2;
  ShadePixels(texture.get(), scale, supersample, [&](double x, double y) {
    const double dx = x - centre;
    const double dy = y - centre;
    if (std::hypot(dx, dy) > radius + 1.0) return Rgba{0, 0, 0, 0};
    return shade(dx, dy, style);
  });
  return texture;
}

// Paints a frame-sized texture through a disc of `radius` at the frame's centre c.
void PaintTexture(cairo_t* cr, cairo_surface_t* texture, double scale, double c, double radius) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, texture, 0, 0);
  cairo_new_path(cr);
  cairo_arc(cr, c * scale, c * scale, radius * scale, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints a circle of `radius` with a vertical gradient through the given stops (top to bottom).
void FillDisc(cairo_t* cr, double c, double radius, Rgba top, Rgba middle, Rgba bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, c - radius, 0, c + radius);
  AddStop(g, 0, top);
  AddStop(g, 0.5, middle);
  AddStop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_arc(cr, c, c, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A ring stroke whose colour runs from `top` to `bottom`: bevels and rim lights.
void StrokeRing(cairo_t* cr, double c, double radius, double width, Rgba top, Rgba bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, c - radius, 0, c + radius);
  AddStop(g, 0, top);
  AddStop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, width);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, radius, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
}

// Everything of the knob that does not move: skirt, bevel and spun top, lit from above.
SurfacePtr RenderBody(const KnobStyle& style, int scale) {
  const int framePx = style.frameSize * scale;
  SurfacePtr body = MakeSurface(framePx, framePx);
  ContextPtr owner = MakeContext(body.get(), scale);
  cairo_t* cr = owner.get();
  const double c = style.frameSize / 2.0;
  const double skirt = style.skirtRadius;
  const double cap = style.capRadius;

  // Black anodised skirt: its upper flank catches the light, the lower one falls into shade.
  FillDisc(cr, c, skirt, Hex(0x43464c), Hex(0x222428), Hex(0x0e0f11));
  SurfacePtr satin = RenderTexture(style, scale, skirt, SatinSheen);
  PaintTexture(cr, satin.get(), scale, c, skirt);
  StrokeRing(cr, c, skirt - 0.5, 1.0, WithAlpha(kHighlight, 0.30), WithAlpha(kHighlight, 0.02));
  StrokeRing(cr, c, skirt - 0.1, 0.4, WithAlpha(kShadow, 0.2), WithAlpha(kShadow, 0.8));

  // Shadow of the raised top onto the skirt, then the chamfer around the top face.
  PaintBlurred(cr, scale, cap * 0.06, 0, cap * 0.06, WithAlpha(kShadow, 0.75), [&](cairo_t* m) {
    cairo_arc(m, c, c, cap + 0.8, 0, 2 * kPi);
    cairo_fill(m);
  });
  const double chamfer = std::max(1.2, cap * 0.07);
  FillDisc(cr, c, cap + chamfer, Hex(0x9a9ea6), Hex(0x3a3c41), Hex(0x151618));

  SurfacePtr metal = RenderTexture(style, scale, cap, SpunMetal);
  PaintTexture(cr, metal.get(), scale, c, cap);
  StrokeRing(cr, c, cap - 0.25, 0.5, WithAlpha(kShadow, 0.25), WithAlpha(kShadow, 0.55));
  return body;
}

void PaintPointer(cairo_t* cr, const KnobStyle& style, double angleDeg) {
  const double c = style.frameSize / 2.0;
  const Point inner = Polar(c, c, style.pointerInner, angleDeg);
  const Point outer = Polar(c, c, style.pointerOuter, angleDeg);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A painted groove: a dark cut slightly wider than the paint, its shade below (light from top).
  const double cut = std::max(0.5, style.pointerWidth * 0.25);
  for (const auto& [dy, width, colour] :
       {std::tuple{cut * 0.6, style.pointerWidth + cut, WithAlpha(kShadow, 0.55)},
        std::tuple{0.0, style.pointerWidth, kPointer}}) {
    SetSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, inner.x, inner.y + dy);
    cairo_line_to(cr, outer.x, outer.y + dy);
    cairo_stroke(cr);
  }
}

void PaintValueArc(cairo_t* cr, const KnobStyle& style, double scale, double angleDeg) {
  const double c = style.frameSize / 2.0;
  auto arc = [&](cairo_t* target) {
    ArcPath(target, c, c, style.arcRadius, kSweepStartDeg, angleDeg);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  PaintBlurred(cr, scale, style.glowBlur, 0, 0, WithAlpha(kAccent, 0.85), [&](cairo_t* m) {
    arc(m);
    cairo_set_line_width(m, style.arcWidth * 1.2);
    cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(m);
  });
  arc(cr);
  SetSource(cr, kAccent);
  cairo_set_line_width(cr, style.arcWidth);
  cairo_stroke(cr);
  arc(cr);
  SetSource(cr, WithAlpha(kAccentCore, 0.8));
  cairo_set_line_width(cr, style.arcWidth * 0.38);
  cairo_stroke(cr);
}

void PaintFrame(cairo_t* cr, cairo_surface_t* body, const KnobStyle& style, double scale,
                double value) {
  const double angle = PointerAngleDeg(value);
  if (value > 0) PaintValueArc(cr, style, scale, angle);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, body, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  PaintPointer(cr, style, angle);
}

} // namespace

SurfacePtr RenderKnobStrip(const KnobStyle& style, int scale) {
  const int framePx = style.frameSize * scale;
  SurfacePtr body = RenderBody(style, scale);
  SurfacePtr strip = MakeSurface(framePx, framePx * kKnobFrames);
  ContextPtr stripCr = MakeContext(strip.get(), 1.0);
  for (int i = 0; i < kKnobFrames; ++i) {
    SurfacePtr frame = MakeSurface(framePx, framePx);
    {
      ContextPtr cr = MakeContext(frame.get(), scale);
      PaintFrame(cr.get(), body.get(), style, scale, static_cast<double>(i) / (kKnobFrames - 1));
    }
    cairo_set_source_surface(stripCr.get(), frame.get(), 0, static_cast<double>(i) * framePx);
    cairo_paint(stripCr.get());
  }
  return strip;
}

} // namespace velm::skin
