#pragma once
// What the plots of velm response share: the page (margins, fonts, colours), the title block,
// the legend, and a value axis with round steps.

#include <string>
#include <vector>

#include "PlotPalette.h"

typedef struct _cairo cairo_t;

namespace velmtool {

/** The plotting area inside the page, in page units (pixels for PNG, points otherwise). */
struct PlotArea {
  double left, top, width, height;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

/** The area left for the data on a page of width x height, with room for titles and labels. */
PlotArea DataArea(int width, int height);

/** Fills the page white and writes the title and, below it in grey, the subtitle. */
void DrawPage(cairo_t* cr, int width, int height, const std::string& title,
              const std::string& subtitle);

/** Text at (x, y): `alignX` 0 left, 0.5 centre, 1 right; y is the vertical centre. */
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double alignX, double size,
              bool bold = false);

/** Curve `index` of `count`: palette colour and dash pattern, stroked at the plot's width. */
void SetCurveStyle(cairo_t* cr, int index, int count);

struct LegendEntry {
  std::string label;
  bool bar = false; // a filled swatch rather than a line sample
};

/** A boxed legend in the top-left corner of `area`, entries in palette order. */
void DrawLegend(cairo_t* cr, const PlotArea& area, const std::vector<LegendEntry>& entries);

/** A value axis from `low` to `high` with grid lines every `step`. */
struct ValueAxis {
  double low, high, step;
};

/** Round limits around minValue..maxValue, at least `minSpan` wide, with a few grid lines. */
ValueAxis RoundAxis(double minValue, double maxValue, double minSpan);

/** Horizontal grid lines and their labels on the left, "+6", "0", "-6"; the 0 line darker. */
void DrawValueGrid(cairo_t* cr, const PlotArea& area, const ValueAxis& axis,
                   const std::string& label);

/** The y coordinate of `value` on `axis`. */
double ValueToY(const PlotArea& area, const ValueAxis& axis, double value);

/** A label under the data area at x (a tick or category name). */
void DrawCategoryLabel(cairo_t* cr, const PlotArea& area, double x, const std::string& text);

/** The horizontal axis's name, centred under the tick labels. */
void DrawBottomLabel(cairo_t* cr, const PlotArea& area, const std::string& label);

/** A thin frame around the data area, drawn last so curves do not cover it. */
void DrawFrame(cairo_t* cr, const PlotArea& area);

} // namespace velmtool
