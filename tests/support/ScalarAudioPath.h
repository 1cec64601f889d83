#pragma once
// VELM's audio path written plainly, one channel and one frame at a time, in the implementation's
// own order of operations: each stage scales both sums by 1 / a0, the wet factor is formed as
// trim / 1.3 / driveGain, and exp and tanh come from the library. ReferenceModel.h keeps the
// order the formulas are stated in and agrees with this to double rounding; the low-frequency
// magnification of the filter makes such rounding show in single precision now and then, so the
// fast path is held to this model bit for bit in single precision.

#include <cmath>

namespace velmtest {

class ScalarStage {
public:
  explicit ScalarStage(double sampleRate) {
    F = std::fmin(std::fmax(std::trunc(sampleRate), 1.0), 192000.0);
    F2 = F * F;
    muTerm = 1.0602733482301119e-06 * F;
    a0P2 = -6.506085981072829e-08 + -1.1702375735112014e-09 * F;
    a0P1 = 6.612877001543893e-08 + 1.1827552270915476e-09 * F;
    a0Q = 1.3225754713630522e-08 + 2.3655102876496414e-10 * F;
    a2P2 = -1.1702375735112014e-09 * F - -6.506085981072829e-08;
    a2P1 = 1.1827552270915476e-09 * F - 6.612877001543893e-08;
    a2Q = 2.3655102876496414e-10 * F - 1.3225754713630522e-08;
  }

  double Process(double x, double amount, double area) {
    p = 0.9929999709129333 * p + 0.007000000216066837 * amount;
    q = 0.9929999709129333 * q + 0.007000000216066837 * (1.0 - area);
    const double p2 = p * p;
    const double a0 =
        F * (a0P2 * p2 + a0P1 * p + a0Q * q + 7.885034847276984e-07) + 4.408584936754778e-05;
    const double a1 =
        8.817169873509556e-05 + F2 * (2.3404751470224028e-09 * p2 + -2.365510454183095e-09 * p +
                                      -4.731020575299283e-10 * q);
    const double a2 =
        F * (a2P2 * p2 + a2P1 * p + a2Q * q - 7.885034847276984e-07) + 4.408584936754778e-05;
    const double nuF2 =
        F2 * (5.126665343612778e-23 * p2 + -1.590410136920184e-09 * p + -3.180820329351519e-10 * q);
    const double b0 = nuF2 - muTerm;
    const double b1 =
        F2 * (-1.0253330687225556e-22 * p2 + 3.180820273840368e-09 * p + 6.361640658703038e-10 * q);
    const double b2 = nuF2 + muTerm;
    const double a0Inv = 1.0 / a0;
    const double v = x - (a1 * v1 + a2 * v2) * a0Inv;
    const double y = (b0 * v + b1 * v1 + b2 * v2) * a0Inv;
    v2 = v1;
    v1 = v;
    return -y - (0.001 * std::tanh(-(y * y * y)) - 0.001 * std::tanh(y * y * y * y));
  }

private:
  double F, F2, muTerm, a0P2, a0P1, a0Q, a2P2, a2P1, a2Q;
  double p = 0.0, q = 0.0, v1 = 0.0, v2 = 0.0;
};

/** The stereo path after a reset at `sampleRate`, frame by frame; controls as VELM holds them. */
class ScalarAudioPath {
public:
  ScalarAudioPath(double sampleRate, double amountTarget)
      : left(sampleRate), right(sampleRate), s(amountTarget),
        pole(std::exp(-6.283185307179586 / (sampleRate * 0.005))), gain(1.0 - pole) {}

  void Process(double amountTarget, double area, double mix, double volume, int engaged, double inL,
               double inR, double& outL, double& outR) {
    const double o = offset;
    offset = -o;
    s = amountTarget * gain + s * pole;
    if (std::fpclassify(s) == FP_SUBNORMAL || s == 0.0) s = 0.0;
    const double driveGain = std::exp(s * 24.0 * 0.1151292546497);
    const double wetScale = std::exp(s * -8.0 * 0.1151292546497) / 1.3 / driveGain;
    const double wetL = wetScale * left.Process(driveGain * inL, s, area);
    const double wetR = wetScale * right.Process(driveGain * inR, s, area);
    const double mixedL = mix * wetL + (1.0 - mix) * (inL - o);
    const double mixedR = mix * wetR + (1.0 - mix) * (inR - o);
    outL = engaged == 1 ? volume * mixedL - offset : inL;
    outR = engaged == 1 ? volume * mixedR - offset : inR;
  }

private:
  ScalarStage left, right;
  double s;
  double pole, gain;
  double offset = 1e-15;
};

} // namespace velmtest
