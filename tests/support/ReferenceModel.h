#pragma once
// The enhancer stage and VELM's per-frame audio path written the plain way: the analog
// coefficients, the bilinear transform and every operation in its stated order, with the
// library's exp and tanh. Slow and obvious; the real code may regroup, and tests hold it to
// this model at the level of double rounding.

#include <cmath>

namespace velmtest {

class ReferenceStage {
public:
  explicit ReferenceStage(double sampleRate)
      : F(std::fmin(std::fmax(std::trunc(sampleRate), 1.0), 192000.0)) {}

  double Process(double x, double amount, double area) {
    p = 0.9929999709129333 * p + 0.007000000216066837 * amount;
    q = 0.9929999709129333 * q + 0.007000000216066837 * (1.0 - area);
    const double alpha =
        -1.1702375735112014e-09 * p * p + 1.1827552270915476e-09 * p + 2.3655102876496414e-10 * q;
    const double beta = -6.506085981072829e-08 * p * p + 6.612877001543893e-08 * p +
                        1.3225754713630522e-08 * q + 7.885034847276984e-07;
    const double gamma = 4.408584936754778e-05;
    const double nu =
        5.126665343612778e-23 * p * p - 1.590410136920184e-09 * p - 3.180820329351519e-10 * q;
    const double mu = -1.0602733482301119e-06;
    const double a0 = alpha * F * F + beta * F + gamma;
    const double a1 = 2 * gamma - 2 * alpha * F * F;
    const double a2 = alpha * F * F - beta * F + gamma;
    const double b0 = nu * F * F + mu * F;
    const double b1 = -2 * nu * F * F;
    const double b2 = nu * F * F - mu * F;
    const double v = x - (a1 * v1 + a2 * v2) / a0;
    const double y = (b0 * v + b1 * v1 + b2 * v2) / a0;
    v2 = v1;
    v1 = v;
    return -y + 0.001 * std::tanh(y * y * y) + 0.001 * std::tanh(y * y * y * y);
  }

private:
  double F;
  double p = 0.0, q = 0.0, v1 = 0.0, v2 = 0.0;
};

/** Control values as VELM derives them from plain parameter values. */
struct ReferenceControls {
  double amountTarget, areaControl, mixControl, volumeGain;
  int engaged;
};

/** VELM's audio path for a stereo stream after a reset at `sampleRate`, frame by frame. */
class ReferenceAudioPath {
public:
  ReferenceAudioPath(double sampleRate, double amountTarget)
      : left(sampleRate), right(sampleRate), s(amountTarget),
        pole(std::exp(-6.283185307179586 / (sampleRate * 0.005))), gain(1.0 - pole) {}

  void Process(const ReferenceControls& c, double inL, double inR, double& outL, double& outR) {
    const double o = offset;
    offset = -o;
    s = c.amountTarget * gain + s * pole;
    if (std::fpclassify(s) == FP_SUBNORMAL || s == 0.0) s = 0.0;
    const double k = 0.1151292546497;
    const double driveGain = std::exp(s * 24 * k);
    const double yL = left.Process(driveGain * inL, s, c.areaControl);
    const double wetL = std::exp(s * -8 * k) * yL / 1.3 / driveGain;
    const double yR = right.Process(driveGain * inR, s, c.areaControl);
    const double wetR = std::exp(s * -8 * k) * yR / 1.3 / driveGain;
    const double mixedL = c.mixControl * wetL + (1 - c.mixControl) * (inL - o);
    const double mixedR = c.mixControl * wetR + (1 - c.mixControl) * (inR - o);
    outL = c.engaged == 1 ? c.volumeGain * mixedL + o : inL;
    outR = c.engaged == 1 ? c.volumeGain * mixedR + o : inR;
  }

private:
  ReferenceStage left, right;
  double s;
  double pole, gain;
  double offset = 1e-15;
};

} // namespace velmtest
