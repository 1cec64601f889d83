#pragma once
// A hyperbolic tangent for the enhancer's nonlinearity: within 1e-16 absolute and a few units
// in the last place of the library's tanh, and several times faster for the small arguments the
// nonlinearity mostly sees. Non-finite in, non-finite out (infinities give +-1).

#include <cmath>

namespace dsp {

namespace tanh_detail {
// Below this magnitude the Taylor series through u^13 is used; its next term is below 1e-19
// relative there. Above it, 1 - 2 / (exp(2|u|) + 1).
inline constexpr double kSeriesLimit = 0.0625;
inline constexpr double kC3 = -1.0 / 3.0;
inline constexpr double kC5 = 2.0 / 15.0;
inline constexpr double kC7 = -17.0 / 315.0;
inline constexpr double kC9 = 62.0 / 2835.0;
inline constexpr double kC11 = -1382.0 / 155925.0;
inline constexpr double kC13 = 21844.0 / 6081075.0;
} // namespace tanh_detail

inline double Tanh(double u) {
  using namespace tanh_detail;
  const double magnitude = std::fabs(u);
  if (magnitude < kSeriesLimit) {
    const double u2 = u * u;
    return u + u * u2 * (kC3 + u2 * (kC5 + u2 * (kC7 + u2 * (kC9 + u2 * (kC11 + u2 * kC13)))));
  }
  return std::copysign(1.0 - 2.0 / (std::exp(2.0 * magnitude) + 1.0), u);
}

} // namespace dsp
