#include "VELM.h"

#include <bit>
#include <cmath>
#include <mutex>

namespace {

// ln(10) / 20 to 13 decimal places: decibels to a natural-log gain exponent.
constexpr double kDbToExp = 0.1151292546497;
// Amount 0..10 maps to a drive of 0 .. 0.952: the divisor keeps the drive below 1.
constexpr double kAmountDivisor = 10.5;
constexpr double kPercent = 100.0;
// Drive gain into the stages: +24 dB per unit of drive; the wet trim: -8 dB per unit, / 1.3.
constexpr double kDriveGainDb = 24.0;
constexpr double kTrimDb = -8.0;
constexpr double kTrimDivisor = 1.3;
// The drive smoother's time constant is 0.005 / (2 pi) seconds at every rate.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSmoothSeconds = 0.005;

constexpr uint64_t kExponentMask = 0x7FF0000000000000ull;

// True for +-0 and subnormal values: a biased exponent of 0.
bool IsZeroOrSubnormal(double x) {
  return (std::bit_cast<uint64_t>(x) & kExponentMask) == 0;
}

} // namespace

const iplug::Config& VELM::GetConfig() {
  return GetPlugConfig();
}

VELM::VELM(const iplug::InstanceInfo& info) : iplug::IPlugAPI(info, GetPlugConfig()) {
  for (int i = 0; i < kNumParams; ++i)
    InitParamFromSpec(*GetParam(i), kParamTable[i]);

  // Control values of the defaults, so the first block (and the first reset) sees defined values.
  for (int i = 0; i < kNumParams; ++i)
    OnParamChange(i);

  SetSmoothingFor(GetSampleRate());
  AttachPlugEditor(*this);
}

VELM::~VELM() = default;

void VELM::OnParamChange(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= kNumParams) return;
  const double v = GetParam(paramIdx)->Value();
  switch (paramIdx) {
  case kAmount:
    mAmountTarget.store(v / kAmountDivisor, std::memory_order_relaxed);
    break;
  case kArea:
    mAreaControl.store(v / kPercent, std::memory_order_relaxed);
    break;
  case kMix:
    mMixControl.store(v / kPercent, std::memory_order_relaxed);
    break;
  case kVolume:
    mVolumeGain.store(std::exp(v * kDbToExp), std::memory_order_relaxed);
    break;
  case kBypass:
    mEngaged.store(static_cast<int32_t>(v), std::memory_order_relaxed);
    break;
  }
}

void VELM::OnReset() {
  mStageLeft.Reset();
  mStageRight.Reset();
  mAmountCurrent = mAmountTarget.load(std::memory_order_relaxed);
  SetSmoothingFor(GetSampleRate());
}

void VELM::SetSmoothingFor(double sampleRate) {
  mSmoothPole = std::exp(-kTwoPi / (sampleRate * kSmoothSeconds));
  mSmoothGain = 1.0 - mSmoothPole;
}

void VELM::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  const double sampleRate = GetSampleRate();
  mStageLeft.Calc(sampleRate);
  mStageRight.Calc(sampleRate);
  if (nFrames < 1) return;

  const double* inL = inputs[0];
  const double* inR = inputs[1];
  double* outL = outputs[0];
  double* outR = outputs[1];

  const double pole = mSmoothPole;
  const double gain = mSmoothGain;
  double offset = mAlternatingOffset;
  double s = mAmountCurrent;

  // The gains depend on the drive alone; a settled drive reuses them. The wet path's factor
  // trim / 1.3 / driveGain is formed once per drive value and then multiplies the stage output
  // (the results differ from trim * y / 1.3 / driveGain only by rounding).
  double gainDriveFor = std::nan("");
  double driveGain = 1.0;
  double wetScale = 1.0;

  for (int i = 0; i < nFrames; ++i) {
    const double o = offset;
    offset = -o;

    s = mAmountTarget.load(std::memory_order_relaxed) * gain + s * pole;
    if (IsZeroOrSubnormal(s)) s = 0.0;

    const double xL = inL[i];
    const double xR = inR[i];
    const double dryL = xL - o;
    const double dryR = xR - o;

    if (!(s == gainDriveFor)) {
      driveGain = std::exp(s * kDriveGainDb * kDbToExp);
      wetScale = std::exp(s * kTrimDb * kDbToExp) / kTrimDivisor / driveGain;
      gainDriveFor = s;
    }

    const double area = mAreaControl.load(std::memory_order_relaxed);
    const double yL = mStageLeft.Process(driveGain * xL, s, area);
    const double wetL = wetScale * yL;
    const double yR = mStageRight.Process(driveGain * xR, s, area);
    const double wetR = wetScale * yR;

    const double mix = mMixControl.load(std::memory_order_relaxed);
    const double mixedL = mix * wetL + (1.0 - mix) * dryL;
    const double mixedR = mix * wetR + (1.0 - mix) * dryR;

    if (mEngaged.load(std::memory_order_relaxed) == 1) {
      const double volume = mVolumeGain.load(std::memory_order_relaxed);
      outL[i] = volume * mixedL - offset;
      outR[i] = volume * mixedR - offset;
    } else {
      outL[i] = xL;
      outR[i] = xR;
    }
  }

  mAlternatingOffset = offset;
  mAmountCurrent = s;
}

iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info) {
  // Constructed one at a time across threads; the mutex lives until the module unloads.
  static std::mutex makePlugMutex;
  std::lock_guard<std::mutex> lock(makePlugMutex);
  return new VELM(info);
}
