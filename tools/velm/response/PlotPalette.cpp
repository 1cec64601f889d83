/*
 * Maps a curve's place among its siblings to a colour by linear interpolation between fixed anchor
 * colours, and weighs a colour's channels into one grey level.
 */
#include "PlotPalette.h"

#include <algorithm>
#include <cmath>

namespace velmtool {

namespace {

// Anchors of the palette, from darkest to lightest (sRGB, 0..255), evenly spaced.
constexpr int kNumAnchors = 9;
constexpr int kAnchors[kNumAnchors][3] = {
    {13, 8, 135},   {65, 4, 157},   {106, 0, 168},  {143, 13, 164}, {177, 42, 144},
    {204, 71, 120}, {225, 100, 98}, {242, 132, 75}, {252, 166, 54},
};
constexpr double kChannelMax = 255.0;

// Rec. 709 luma weights.
constexpr double kRedWeight = 0.2126;
constexpr double kGreenWeight = 0.7152;
constexpr double kBlueWeight = 0.0722;

} // namespace

PlotColor PaletteColor(int index, int count) {
  // t runs from 0 to 1 across the curves, and a single curve takes the first anchor. For example,
  // index 2 of 5 gives t = 0.5 and position 4, which is exactly anchor 4.
  const double t = count <= 1 ? 0.0 : static_cast<double>(index) / (count - 1);
  const double position = t * (kNumAnchors - 1);
  // The cap keeps lower + 1 inside the table when t is 1: position 8 gives lower 7 and frac 1,
  // which is the last anchor.
  const int lower = std::min(kNumAnchors - 2, static_cast<int>(std::floor(position)));
  const double frac = position - lower;
  const auto channel = [&](int c) {
    return ((1.0 - frac) * kAnchors[lower][c] + frac * kAnchors[lower + 1][c]) / kChannelMax;
  };
  return {channel(0), channel(1), channel(2)};
}

double GreyLevel(const PlotColor& color) {
  return kRedWeight * color.red + kGreenWeight * color.green + kBlueWeight * color.blue;
}

} // namespace velmtool
