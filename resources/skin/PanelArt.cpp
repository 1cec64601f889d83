#include "PanelArt.h"

#include "Geometry.h"
#include "KnobArt.h"
#include "Palette.h"
#include "SwitchArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velm::skin {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::uint32_t kBrushSeed = 11;

// Brushed aluminium: long horizontal streaks, darker towards the bottom, a soft light at the top.
Rgba BrushedPanel(double x, double y) {
  const double t = y / kEditorHeight;
  Rgba base = Blend(kPanelTop, kPanelBottom, t);
  const double dx = (x - kEditorWidth / 2.0) / 170.0;
  const double dy = (y + 40.0) / 260.0;
  const double glow = 0.045 * std::exp(-(dx * dx + dy * dy));
  const double streaks = 0.5 * ValueNoise(x / 31.0, y * 2.7, kBrushSeed) +
                         0.3 * ValueNoise(x / 11.0, y * 5.9, kBrushSeed + 1) +
                         0.2 * ValueNoise(x / 4.0, y * 11.3, kBrushSeed + 2);
  // Edges of the plate turn slightly away from the light.
  const double edge = std::min({x, kEditorWidth - x, y, kEditorHeight - y});
  const double falloff = -0.035 * std::exp(-edge / 5.0);
  const double lift = glow + 0.016 * streaks + falloff;
  return {base.r + lift, base.g + lift, base.b + lift * 1.05, 1.0};
}

void PaintBase(cairo_surface_t* surface, int scale) {
  ShadePixels(surface, scale, scale == 1 ? 3 : 2, BrushedPanel);
}

// Printed text: paint with a faint dark edge below so it reads on the brushed metal.
void Print(cairo_t* cr, const TextStyle& style, std::string_view text, double x, double y,
           Rgba colour, Align align = Align::Centre) {
  cairo_new_path(cr);
  TextPath(cr, style, text, x, y + 0.6, align);
  SetSource(cr, WithAlpha(kShadow, 0.45));
  cairo_fill(cr);
  TextPath(cr, style, text, x, y, align);
  SetSource(cr, colour);
  cairo_fill(cr);
}

// Paints a recess of `shape` sunk into the panel: darker floor, shadow under its upper edge,
// a lit lower lip.
void Recess(cairo_t* cr, double scale, double depth, const std::function<void(cairo_t*)>& shape,
            double top, double bottom) {
  cairo_pattern_t* floor = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(floor, 0, WithAlpha(kShadow, 0.38));
  AddStop(floor, 1, WithAlpha(kShadow, 0.18));
  cairo_set_source(cr, floor);
  shape(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(floor);

  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  PaintBlurred(cr, scale, depth * 0.8, 0, depth, WithAlpha(kShadow, 0.85), [&](cairo_t* m) {
    cairo_rectangle(m, -100, -100, kEditorWidth + 200, kEditorHeight + 200);
    shape(m);
    cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m);
  });
  cairo_restore(cr);

  cairo_pattern_t* lip = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(lip, 0, WithAlpha(kShadow, 0.5));
  AddStop(lip, 0.5, WithAlpha(kHighlight, 0.0));
  AddStop(lip, 1, WithAlpha(kHighlight, 0.16));
  cairo_set_source(cr, lip);
  cairo_set_line_width(cr, 1.0);
  shape(cr);
  cairo_stroke(cr);
  cairo_pattern_destroy(lip);
}

struct Scale {
  int marks;                        // evenly spread over the sweep, ends included
  int majorEvery;                   // every n-th mark is long
  std::vector<std::string> figures; // at the major marks, minimum first; "" prints none
};

// Seat, shadow, arc track and printed scale for one knob whose frame fills `rect`.
void PaintKnobSeat(cairo_t* cr, double scale, const PanelFonts& fonts, const Rect& rect,
                   const KnobStyle& style, const Scale& marks) {
  const double cx = rect.CentreX();
  const double cy = rect.CentreY();
  const double seat = SeatRadius(style);
  auto disc = [&](cairo_t* target) {
    cairo_new_sub_path(target);
    cairo_arc(target, cx, cy, seat, 0, 2 * kPi);
  };
  Recess(cr, scale, style.arcWidth * 0.8, disc, cy - seat, cy + seat);

  // The knob's own shadow on the seat floor.
  PaintBlurred(cr, scale, style.shadowBlur, 0, style.shadowOffset, WithAlpha(kShadow, 0.75),
               [&](cairo_t* m) {
                 cairo_arc(m, cx, cy, style.skirtRadius, 0, 2 * kPi);
                 cairo_fill(m);
               });

  // The unlit track the knob's amber arc lights up, a touch wider so its rim shows.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  ArcPath(cr, cx, cy, style.arcRadius, kSweepStartDeg, kSweepStartDeg + kSweepDeg);
  SetSource(cr, kGroove);
  cairo_set_line_width(cr, style.arcWidth + 1.2);
  cairo_stroke(cr);
  ArcPath(cr, cx, cy, style.arcRadius + style.arcWidth / 2 + 0.3, kSweepStartDeg,
          kSweepStartDeg + kSweepDeg);
  SetSource(cr, WithAlpha(kHighlight, 0.05));
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);

  // Scale marks just outside the seat, figures beyond the long ones.
  const double tickStart = seat + 2.0;
  const double minorLength = style.frameSize > kSmallKnobSize ? 3.5 : 2.5;
  const double majorLength = minorLength * 1.8;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  constexpr double kFigureGap = 2.0;
  const TextStyle figureStyle{&fonts.regular, style.frameSize > kSmallKnobSize ? 9.0 : 8.5, 0.2};
  int figure = 0;
  for (int i = 0; i < marks.marks; ++i) {
    const double angle = PointerAngleDeg(static_cast<double>(i) / (marks.marks - 1));
    const bool major = i % marks.majorEvery == 0;
    const double length = major ? majorLength : minorLength;
    const Point a = Polar(cx, cy, tickStart, angle);
    const Point b = Polar(cx, cy, tickStart + length, angle);
    SetSource(cr, WithAlpha(kTick, major ? 0.9 : 0.5));
    cairo_set_line_width(cr, major ? 1.1 : 0.8);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    if (major && figure < static_cast<int>(marks.figures.size())) {
      // Centre the figure so its box clears the mark's end by a fixed gap in every direction.
      const std::string& text = marks.figures[static_cast<std::size_t>(figure)];
      const TextSize size = MeasureText(cr, figureStyle, text);
      const double radians = angle * kPi / 180.0;
      const double reach = std::abs(std::sin(radians)) * size.width / 2 +
                           std::abs(std::cos(radians)) * size.capHeight / 2;
      const Point f = Polar(cx, cy, tickStart + length + kFigureGap + reach, angle);
      Print(cr, figureStyle, text, f.x, f.y, kInkDim);
      ++figure;
    }
  }
}

void PaintSwitchSeat(cairo_t* cr, double scale, const PanelFonts& fonts) {
  const double cx = kEngageRect.CentreX();
  const double cy = kEngageRect.CentreY();
  const double hw = kSwitchPlateHalfWidth;
  const double hh = kSwitchPlateHalfHeight;
  auto plate = [&](cairo_t* target) {
    constexpr double kCorner = 6.0;
    cairo_new_sub_path(target);
    cairo_arc(target, cx + hw - kCorner, cy - hh + kCorner, kCorner, -kPi / 2, 0);
    cairo_arc(target, cx + hw - kCorner, cy + hh - kCorner, kCorner, 0, kPi / 2);
    cairo_arc(target, cx - hw + kCorner, cy + hh - kCorner, kCorner, kPi / 2, kPi);
    cairo_arc(target, cx - hw + kCorner, cy - hh + kCorner, kCorner, kPi, 1.5 * kPi);
    cairo_close_path(target);
  };
  Recess(cr, scale, 2.0, plate, cy - hh, cy + hh);

  const TextStyle legend{&fonts.bold, 8.0, 1.0};
  Print(cr, legend, "ON", cx, cy - hh - 7.5, kAccent);
  Print(cr, legend, "OFF", cx, cy + hh + 7.5, kInkDim);
}

void PaintLogo(cairo_t* cr, double scale, const PanelFonts& fonts) {
  const TextStyle logo{&fonts.bold, 34.0, 7.0};
  constexpr double kLogoX = kEditorWidth / 2.0;
  constexpr double kLogoY = 31.0; // centre of the capitals, editor units
  auto letters = [&](cairo_t* target) {
    TextPath(target, logo, "VELM", kLogoX, kLogoY);
    cairo_fill(target);
  };
  PaintBlurred(cr, scale, 1.6, 0, 2.0, WithAlpha(kShadow, 0.7), letters);
  cairo_pattern_t* metal = cairo_pattern_create_linear(0, kLogoY - 12, 0, kLogoY + 12);
  AddStop(metal, 0, Hex(0xfbf8f1));
  AddStop(metal, 0.5, Hex(0xd9d4ca));
  AddStop(metal, 0.52, Hex(0xb5afa4));
  AddStop(metal, 1, Hex(0xe6e1d7));
  cairo_set_source(cr, metal);
  TextPath(cr, logo, "VELM", kLogoX, kLogoY);
  cairo_fill(cr);
  cairo_pattern_destroy(metal);

  const TextStyle subtitle{&fonts.regular, 7.5, 2.6};
  Print(cr, subtitle, "HARMONIC ENHANCER", kLogoX, kLogoY + 22.0, kAccent);
}

// Control names sit below their controls: the value bubble appears above a moving knob.
void PaintLabels(cairo_t* cr, const PanelFonts& fonts) {
  const TextStyle label{&fonts.bold, 10.5, 1.8};
  struct Caption {
    const char* text;
    const Rect& rect;
    double below; // label centre below the control's frame, editor units
  };
  for (const Caption& c : {Caption{"AMOUNT", kAmountRect, 16.0}, Caption{"AREA", kAreaRect, 16.0},
                           Caption{"MIX", kMixRect, 16.0}, Caption{"ENGAGE", kEngageRect, 22.0},
                           Caption{"VOLUME", kVolumeRect, 14.0}})
    Print(cr, label, c.text, c.rect.CentreX(), c.rect.bottom + c.below, kInk);

  const TextStyle maker{&fonts.regular, 7.0, 2.2};
  Print(cr, maker, "ORVALEN", 16.0, kEditorHeight - 14.0, kInkDim, Align::Left);
}

} // namespace

SurfacePtr RenderPanel(const PanelFonts& fonts, int scale) {
  SurfacePtr panel = MakeSurface(kEditorWidth * scale, kEditorHeight * scale);
  PaintBase(panel.get(), scale);
  ContextPtr owner = MakeContext(panel.get(), scale);
  cairo_t* cr = owner.get();

  PaintLogo(cr, scale, fonts);

  PaintKnobSeat(cr, scale, fonts, kAmountRect, kSmallKnob, {11, 5, {"0", "", "10"}});
  PaintKnobSeat(cr, scale, fonts, kAreaRect, kSmallKnob, {11, 5, {"0", "", "100"}});
  PaintKnobSeat(cr, scale, fonts, kMixRect, kSmallKnob, {11, 5, {"DRY", "", "WET"}});
  PaintKnobSeat(cr, scale, fonts, kVolumeRect, kBigKnob,
                {19, 3, {"-18", "-12", "-6", "0", "+6", "+12", "+18"}});
  PaintSwitchSeat(cr, scale, fonts);
  PaintLabels(cr, fonts);
  return panel;
}

} // namespace velm::skin
