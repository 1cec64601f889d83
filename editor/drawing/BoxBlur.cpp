#include "drawing/BoxBlur.h"

#include <array>
#include <cmath>
#include <vector>

namespace iplug::igraphics {

namespace {

constexpr int kPasses = 3;

// Widths of kPasses box filters whose succession has the variance of a Gaussian of `sigma`:
// the nearest odd widths below and above the ideal one, mixed to match sigma^2.
std::array<int, kPasses> BoxWidthsForGauss(float sigma) {
  const double s2 = 12.0 * sigma * sigma;
  const double wIdeal = std::sqrt(s2 / kPasses + 1.0);
  int wl = static_cast<int>(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mIdeal =
      (s2 - kPasses * wl * wl - 4.0 * kPasses * wl - 3.0 * kPasses) / (-4.0 * wl - 4.0);
  const int m = static_cast<int>(std::lround(mIdeal));
  std::array<int, kPasses> widths{};
  for (int i = 0; i < kPasses; ++i)
    widths[i] = i < m ? wl : wu;
  return widths;
}

// One box blur of radius r along a line of n samples `step` apart (zero outside).
void BoxLine(uint8_t* line, int n, int step, int r, std::vector<int>& scratch) {
  scratch.resize(n);
  for (int i = 0; i < n; ++i)
    scratch[i] = line[i * step];
  const int width = 2 * r + 1;
  int sum = 0;
  for (int i = 0; i <= r && i < n; ++i)
    sum += scratch[i];
  for (int i = 0; i < n; ++i) {
    line[i * step] = static_cast<uint8_t>((sum + width / 2) / width);
    const int enter = i + r + 1;
    const int leave = i - r;
    if (enter < n) sum += scratch[enter];
    if (leave >= 0) sum -= scratch[leave];
  }
}

} // namespace

void GaussianBlurA8(uint8_t* pixels, int w, int h, int stride, float sigma) {
  if (!(sigma > 0.f) || w <= 0 || h <= 0) return;
  std::vector<int> scratch;
  for (const int width : BoxWidthsForGauss(sigma)) {
    const int r = (width - 1) / 2;
    if (r <= 0) continue;
    for (int y = 0; y < h; ++y)
      BoxLine(pixels + static_cast<size_t>(y) * stride, w, 1, r, scratch);
    for (int x = 0; x < w; ++x)
      BoxLine(pixels + x, h, stride, r, scratch);
  }
}

} // namespace iplug::igraphics
