#include "VELM.h"

#include <cmath>
#include <mutex>
#include <numbers>

namespace {

// ln(10) / 20 to 13 decimal places: decibels to a natural-log gain exponent.
constexpr double kDbToExp = 0.1151292546497;
// Amount 0..10 maps to a drive of 0 .. 0.952: the divisor keeps the drive below 1.
constexpr double kAmountDivisor = 10.5;
constexpr double kPercent = 100.0;
// The drive smoother's time constant is 0.005 / (2 pi) seconds at every rate.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSmoothSeconds = 0.005;

} // namespace

const iplug::Config& VELM::GetConfig() {
  return GetPlugConfig();
}

VELM::VELM(const iplug::InstanceInfo& info) : iplug::IPlugAPI(info, GetPlugConfig()) {
  InitPlugParams(*this);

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
  mStages.Reset();
  mAmountCurrent = mAmountTarget.load(std::memory_order_relaxed);
  SetSmoothingFor(GetSampleRate());
}

void VELM::SetSmoothingFor(double sampleRate) {
  mSmoothPole = std::exp(-kTwoPi / (sampleRate * kSmoothSeconds));
  mSmoothGain = 1.0 - mSmoothPole;
}

void VELM::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  mStages.Calc(GetSampleRate());
  if (nFrames < 1) return;

  const dsp::StereoEnhancerControls controls{mAmountTarget, mAreaControl, mMixControl, mVolumeGain,
                                             mEngaged};
  dsp::StereoEnhancerCarry carry{mAmountCurrent, mSmoothPole, mSmoothGain, mAlternatingOffset};
  // A mono layout (the right output not connected) runs the left channel alone.
  const int nChannels = IsChannelConnected(false, 1) ? 2 : 1;
  mStages.ProcessBlock(controls, carry, inputs, outputs, nFrames, nChannels);
  mAmountCurrent = carry.amountCurrent;
  mAlternatingOffset = carry.alternatingOffset;
}

iplug::IPlugAPI* MakePlug(const iplug::InstanceInfo& info) {
  // Constructed one at a time across threads; the mutex lives until the module unloads.
  static std::mutex makePlugMutex;
  std::lock_guard<std::mutex> lock(makePlugMutex);
  return new VELM(info);
}
