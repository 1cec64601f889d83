#include "SwitchArt.h"

#include "Geometry.h"
#include "Palette.h"

#include <cmath>
#include <numbers>

namespace velm::skin {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNutRadius = 10.5; // hex nut, corner radius
constexpr double kWasherRadius = 7.0;
constexpr double kBushingRadius = 4.4; // threaded bushing the lever comes out of
constexpr double kLeverReach = 19.0;   // from the pivot to the centre of the ball tip
constexpr double kLeverBaseHalf = 2.6;
constexpr double kLeverNeckHalf = 1.9;
constexpr double kBallRadius = 4.0;

// Chrome across a cylinder lit from the upper left: dark edges, a bright band, soft fall-off.
cairo_pattern_t* ChromeAcross(double x0, double x1) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
  AddStop(g, 0.00, Hex(0x2a2c30));
  AddStop(g, 0.28, Hex(0xf4f6f8));
  AddStop(g, 0.45, Hex(0xbfc3c9));
  AddStop(g, 0.75, Hex(0x5d6168));
  AddStop(g, 1.00, Hex(0x1c1d20));
  return g;
}

void HexPath(cairo_t* cr, double cx, double cy, double radius) {
  for (int i = 0; i < 6; ++i) {
    const Point p = Polar(cx, cy, radius, 30.0 + 60.0 * i);
    i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
  }
  cairo_close_path(cr);
}

void PaintNut(cairo_t* cr, double scale, double cx, double cy) {
  PaintBlurred(cr, scale, 1.4, 0, 1.6, WithAlpha(kShadow, 0.8),
               [&](cairo_t* m) { HexPath(m, cx, cy, kNutRadius), cairo_fill(m); });
  // Each flank is lit by how much it faces the light at the top.
  for (int i = 0; i < 6; ++i) {
    const double mid = 60.0 * i; // the flank's outward direction, degrees from 12 o'clock
    const double facing = std::cos(mid * kPi / 180.0);
    const Point a = Polar(cx, cy, kNutRadius, mid - 30.0);
    const Point b = Polar(cx, cy, kNutRadius, mid + 30.0);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_close_path(cr);
    SetSource(cr, Blend(Hex(0x2b2d31), Hex(0xd9dce1), 0.5 + 0.45 * facing));
    cairo_fill(cr);
  }
  // Flat top face of the nut, then the washer and the bushing's dark bore.
  cairo_pattern_t* face = cairo_pattern_create_linear(0, cy - kNutRadius, 0, cy + kNutRadius);
  AddStop(face, 0, Hex(0xc9ccd2));
  AddStop(face, 1, Hex(0x6d7178));
  cairo_set_source(cr, face);
  HexPath(cr, cx, cy, kNutRadius * 0.82);
  cairo_fill(cr);
  cairo_pattern_destroy(face);

  cairo_pattern_t* washer =
      cairo_pattern_create_linear(0, cy - kWasherRadius, 0, cy + kWasherRadius);
  AddStop(washer, 0, Hex(0x5a5e65));
  AddStop(washer, 0.5, Hex(0xe8eaee));
  AddStop(washer, 1, Hex(0x8d9197));
  cairo_set_source(cr, washer);
  cairo_arc(cr, cx, cy, kWasherRadius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(washer);

  cairo_pattern_t* bore = cairo_pattern_create_radial(cx, cy - 1, 0.5, cx, cy, kBushingRadius);
  AddStop(bore, 0, Hex(0x3a3c40));
  AddStop(bore, 1, Hex(0x08090a));
  cairo_set_source(cr, bore);
  cairo_arc(cr, cx, cy, kBushingRadius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(bore);
}

// The bat handle from the pivot towards `direction` (-1 up, +1 down), seen from above.
void PaintLever(cairo_t* cr, double scale, double cx, double cy, double direction) {
  const double tipY = cy + direction * kLeverReach;
  auto shaft = [&](cairo_t* target) {
    cairo_move_to(target, cx - kLeverBaseHalf, cy);
    cairo_line_to(target, cx - kLeverNeckHalf, tipY);
    cairo_line_to(target, cx + kLeverNeckHalf, tipY);
    cairo_line_to(target, cx + kLeverBaseHalf, cy);
    cairo_close_path(target);
  };
  auto ball = [&](cairo_t* target) {
    cairo_new_sub_path(target);
    cairo_arc(target, cx, tipY, kBallRadius, 0, 2 * kPi);
  };
  // The shadow falls below the lever, further when the lever leans down, away from the light.
  const double shadowDrop = direction > 0 ? 3.2 : 1.8;
  PaintBlurred(cr, scale, 1.5, 0.6, shadowDrop, WithAlpha(kShadow, 0.7), [&](cairo_t* m) {
    shaft(m);
    ball(m);
    cairo_fill(m);
  });

  cairo_pattern_t* chrome = ChromeAcross(cx - kLeverBaseHalf, cx + kLeverBaseHalf);
  cairo_set_source(cr, chrome);
  shaft(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(chrome);

  // Light along the shaft: a lever leaning towards the light is brighter near its tip.
  cairo_pattern_t* along = cairo_pattern_create_linear(0, cy, 0, tipY);
  AddStop(along, 0, WithAlpha(kShadow, 0.35));
  AddStop(along, 1, direction < 0 ? WithAlpha(kHighlight, 0.12) : WithAlpha(kShadow, 0.2));
  cairo_set_source(cr, along);
  shaft(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(along);

  cairo_pattern_t* sphere =
      cairo_pattern_create_radial(cx - 1.2, tipY - 1.4, 0.3, cx, tipY, kBallRadius);
  AddStop(sphere, 0, Hex(0xffffff));
  AddStop(sphere, 0.35, Hex(0xd6d9de));
  AddStop(sphere, 0.8, Hex(0x60646b));
  AddStop(sphere, 1, Hex(0x26282b));
  cairo_set_source(cr, sphere);
  ball(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(sphere);
}

void PaintSwitch(cairo_t* cr, double scale, bool on) {
  const double cx = kSwitchWidth / 2.0;
  const double cy = kSwitchHeight / 2.0;
  PaintNut(cr, scale, cx, cy);
  PaintLever(cr, scale, cx, cy, on ? -1.0 : 1.0);
}

} // namespace

SurfacePtr RenderSwitchStrip(int scale) {
  const int widthPx = kSwitchWidth * scale;
  const int heightPx = kSwitchHeight * scale;
  SurfacePtr strip = MakeSurface(widthPx, heightPx * kSwitchFrames);
  ContextPtr stripCr = MakeContext(strip.get(), 1.0);
  for (int i = 0; i < kSwitchFrames; ++i) {
    SurfacePtr frame = MakeSurface(widthPx, heightPx);
    {
      ContextPtr cr = MakeContext(frame.get(), scale);
      PaintSwitch(cr.get(), scale, i == 1);
    }
    cairo_set_source_surface(stripCr.get(), frame.get(), 0, static_cast<double>(i) * heightPx);
    cairo_paint(stripCr.get());
  }
  return strip;
}

} // namespace velm::skin
