#pragma once
// Colours of the curves of one plot: a sequential palette from dark blue through magenta to
// orange whose lightness rises steadily, so neighbouring curves stay apart when printed in grey.
// Curves also alternate dash patterns for the same reason.

namespace velmtool {

struct PlotColor {
  double red, green, blue; // 0..1
};

/** Colour of curve `index` of `count` (count >= 1): spread evenly over the palette. */
PlotColor PaletteColor(int index, int count);

/** Luminance of a colour as printed in grey (Rec. 709 weights), 0..1. */
double GreyLevel(const PlotColor& color);

} // namespace velmtool
