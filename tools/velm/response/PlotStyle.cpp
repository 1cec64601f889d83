/*
 * Draws, onto a Cairo context, the parts every plot shares: the white page with its title block,
 * the legend, the horizontal value grid with its labels, the labels under the data area, and the
 * frame. DataArea gives the rectangle the data goes in, and RoundAxis and ValueToY decide where a
 * value lands inside it. Callers set the colour before DrawText, while the other drawing functions
 * pick their own colours. SetCurveStyle leaves colour, width and dash set on the context for the
 * caller's next stroke, and DrawLegend and DrawFrame clear the dash before stroking.
 */
#include "PlotStyle.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace velmtool {

namespace {

// The font comes from fonts-roboto-unhinted through fontconfig; any sans face stands in.
constexpr const char* kFontFamily = "Roboto";

// Page layout, in page units.
constexpr double kMarginLeft = 64.0;
constexpr double kMarginRight = 24.0;
constexpr double kMarginTop = 62.0;
constexpr double kMarginBottom = 52.0;
constexpr double kTitleSize = 16.0;
constexpr double kSubtitleSize = 11.5;
constexpr double kTickSize = 11.0;
constexpr double kAxisLabelSize = 12.0;
constexpr double kLegendSize = 11.5;
constexpr double kCurveWidth = 2.25;

// Greys (0..1).
constexpr double kTextGrey = 0.13;
constexpr double kSubtleTextGrey = 0.40;
constexpr double kGridGrey = 0.86;
constexpr double kZeroLineGrey = 0.55;
constexpr double kFrameGrey = 0.45;

// Dash patterns that alternate with the colours, so curves differ even in grey.
constexpr double kDashes[][2] = {{0.0, 0.0}, {9.0, 4.0}, {2.5, 3.5}, {12.0, 3.0}};
constexpr int kNumDashes = 4;

// Value axis steps to choose from, and how many grid lines to aim at, at most.
constexpr double kAxisSteps[] = {1,   2,   3,   5,   6,    10,   12,   20,   30,   50,
                                 100, 200, 300, 500, 1000, 2000, 3000, 5000, 10000};
constexpr int kMaxGridLines = 9;
// Far beyond any measured gain or level: values past it (and infinities) are drawn at the
// limit, so the axis and its grid stay finite and small whatever the curves hold.
constexpr double kAxisLimit = 40000.0;

// NaN becomes 0 and an infinity becomes the limit with its sign, so RoundAxis only ever floors and
// divides finite values.
double Limited(double value) {
  return std::isnan(value) ? 0.0 : std::clamp(value, -kAxisLimit, kAxisLimit);
}

} // namespace

PlotArea DataArea(int width, int height) {
  // Subtracts the fixed margins from the page: an 800x500 page leaves 712 by 386 units, starting
  // at (64, 62).
  return {kMarginLeft, kMarginTop, width - kMarginLeft - kMarginRight,
          height - kMarginTop - kMarginBottom};
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, double alignX, double size,
              bool bold) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  // Centre on the digits' height so labels line up with their grid lines.
  cairo_move_to(cr, x - alignX * extents.x_advance, y + (font.ascent - font.descent) / 2.0 - 0.5);
  cairo_show_text(cr, text.c_str());
}

void DrawPage(cairo_t* cr, int width, int height, const std::string& title,
              const std::string& subtitle) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, kTextGrey, kTextGrey, kTextGrey);
  // The title is centred on y 20 and the subtitle on y 40, both inside the 62-unit top margin and
  // starting at the data area's left edge.
  DrawText(cr, title, kMarginLeft, 20.0, 0.0, kTitleSize, true);
  cairo_set_source_rgb(cr, kSubtleTextGrey, kSubtleTextGrey, kSubtleTextGrey);
  DrawText(cr, subtitle, kMarginLeft, 40.0, 0.0, kSubtitleSize);
}

void SetCurveStyle(cairo_t* cr, int index, int count) {
  const PlotColor color = PaletteColor(index, count);
  cairo_set_source_rgb(cr, color.red, color.green, color.blue);
  cairo_set_line_width(cr, kCurveWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The dash follows index modulo 4, while the colour spreads over `count`, so curves 0 and 4
  // share the solid line but differ in colour.
  const double* dash = kDashes[index % kNumDashes];
  // A dash count of 0 turns dashing off for the first pattern, whose zero lengths Cairo would not
  // accept as a dash array.
  cairo_set_dash(cr, dash, dash[0] > 0.0 ? 2 : 0, 0.0);
}

void DrawLegend(cairo_t* cr, const PlotArea& area, const std::vector<LegendEntry>& entries) {
  constexpr double kPad = 8.0, kRow = 17.0, kSample = 26.0, kGap = 8.0;
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kLegendSize);
  double textWidth = 0.0;
  // Every label is measured in the legend font first, because the box must fit the widest label
  // before anything is drawn.
  for (const LegendEntry& entry : entries) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, entry.label.c_str(), &extents);
    textWidth = std::max(textWidth, extents.x_advance);
  }
  const double x = area.left + 10.0, y = area.top + 10.0;
  const double boxWidth = 2 * kPad + kSample + kGap + textWidth;
  // Each entry takes 17 units, with 8 units of padding above and below, less 4. Two entries give a
  // box 46 units tall.
  const double boxHeight = 2 * kPad + kRow * static_cast<double>(entries.size()) - 4.0;
  cairo_set_dash(cr, nullptr, 0, 0.0);
  // The half-unit offset and the rounded size put the 1-unit border on whole pixel rows in PNG.
  cairo_rectangle(cr, x + 0.5, y + 0.5, std::round(boxWidth), std::round(boxHeight));
  // The fill is slightly see-through white, so curves behind the legend still show faintly.
  cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.92);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, kGridGrey - 0.1, kGridGrey - 0.1, kGridGrey - 0.1);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  const int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i) {
    const double rowY = y + kPad + 6.5 + kRow * i;
    // Entries get the same index and count as the curves, so each sample takes its curve's colour
    // and dash when the entries come in curve order.
    SetCurveStyle(cr, i, count);
    if (entries[i].bar) {
      cairo_rectangle(cr, x + kPad + 6.0, rowY - 5.0, kSample - 12.0, 10.0);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, x + kPad, rowY);
      cairo_line_to(cr, x + kPad + kSample, rowY);
      cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, kTextGrey, kTextGrey, kTextGrey);
    DrawText(cr, entries[i].label, x + kPad + kSample + kGap, rowY, 0.0, kLegendSize);
  }
  // Clears the dash the last line sample left, so later strokes on the context are solid.
  cairo_set_dash(cr, nullptr, 0, 0.0);
}

ValueAxis RoundAxis(double minValue, double maxValue, double minSpan) {
  minValue = Limited(minValue);
  maxValue = Limited(maxValue);
  // A narrow range is widened evenly about its middle: values 1..2 with minSpan 12 become
  // -4.5..7.5 before rounding.
  if (maxValue - minValue < minSpan) {
    const double middle = (minValue + maxValue) / 2.0;
    minValue = middle - minSpan / 2.0;
    maxValue = middle + minSpan / 2.0;
  }
  // Steps are tried from smallest to largest, and the first whose rounded limits need at most 9
  // intervals wins. For -4.5..7.5, step 1 gives -5..8, which is 13 intervals, while step 2 gives
  // -6..8, which is 7 intervals, so the axis is {-6, 8, 2}.
  for (double step : kAxisSteps) {
    const double low = std::floor(minValue / step) * step;
    const double high = std::ceil(maxValue / step) * step;
    if ((high - low) / step <= kMaxGridLines) return {low, high, step};
  }
  // Reached only when even the largest step needs more than 9 intervals, which the ±40000 limit
  // prevents unless minSpan itself is that wide.
  const double step = kAxisSteps[std::size(kAxisSteps) - 1];
  return {std::floor(minValue / step) * step, std::ceil(maxValue / step) * step, step};
}

double ValueToY(const PlotArea& area, const ValueAxis& axis, double value) {
  // A linear map with `low` at the bottom edge and `high` at the top, since page y grows
  // downwards. Values outside the axis land outside the area.
  return area.Bottom() - (value - axis.low) / (axis.high - axis.low) * area.height;
}

void DrawValueGrid(cairo_t* cr, const PlotArea& area, const ValueAxis& axis,
                   const std::string& label) {
  cairo_set_line_width(cr, 1.0);
  // Rounding absorbs a quotient that lands just off a whole number: (8 - (-6)) / 2 gives 7
  // intervals, so 8 lines from -6 to +8.
  const int nLines = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
  for (int i = 0; i <= nLines; ++i) {
    const double value = axis.low + i * axis.step;
    // Snapped to a pixel row and offset by half a unit, so a 1-unit line fills exactly one row in
    // PNG instead of spreading over two.
    const double y = std::round(ValueToY(area, axis, value)) + 0.5;
    // The tolerance catches a zero reached as low + i * step with a rounding error.
    const double grey = std::fabs(value) < 1e-9 ? kZeroLineGrey : kGridGrey;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, area.left, y);
    cairo_line_to(cr, area.Right(), y);
    cairo_stroke(cr);
    char text[32];
    // %g drops trailing zeros, and positive values get an explicit plus sign, so the labels read
    // +6, 0, -6.
    std::snprintf(text, sizeof text, value > 0 ? "+%g" : "%g", value);
    cairo_set_source_rgb(cr, kSubtleTextGrey, kSubtleTextGrey, kSubtleTextGrey);
    DrawText(cr, text, area.left - 8.0, y, 1.0, kTickSize);
  }
  cairo_save(cr);
  // Moves the origin to the middle of the left margin and turns a quarter turn anticlockwise, so
  // the label reads from bottom to top. cairo_save and cairo_restore undo both before later
  // drawing.
  cairo_translate(cr, 18.0, area.top + area.height / 2.0);
  cairo_rotate(cr, -std::numbers::pi / 2.0);
  cairo_set_source_rgb(cr, kTextGrey, kTextGrey, kTextGrey);
  DrawText(cr, label, 0.0, 0.0, 0.5, kAxisLabelSize);
  cairo_restore(cr);
}

void DrawCategoryLabel(cairo_t* cr, const PlotArea& area, double x, const std::string& text) {
  cairo_set_source_rgb(cr, kSubtleTextGrey, kSubtleTextGrey, kSubtleTextGrey);
  // Tick and category labels are centred 14 units below the data area. The axis name, at 36 units,
  // sits below them inside the 52-unit bottom margin.
  DrawText(cr, text, x, area.Bottom() + 14.0, 0.5, kTickSize);
}

void DrawBottomLabel(cairo_t* cr, const PlotArea& area, const std::string& label) {
  cairo_set_source_rgb(cr, kTextGrey, kTextGrey, kTextGrey);
  DrawText(cr, label, area.left + area.width / 2.0, area.Bottom() + 36.0, 0.5, kAxisLabelSize);
}

void DrawFrame(cairo_t* cr, const PlotArea& area) {
  cairo_set_dash(cr, nullptr, 0, 0.0);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgb(cr, kFrameGrey, kFrameGrey, kFrameGrey);
  // Uses the same rounding and half-unit offset as the grid lines, so the frame's edges fall on
  // the same pixel rows.
  cairo_rectangle(cr, std::round(area.left) + 0.5, std::round(area.top) + 0.5,
                  std::round(area.width), std::round(area.height));
  cairo_stroke(cr);
}

} // namespace velmtool
