#pragma once
// The VELM plug-in: five parameters, two enhancer stages, drive smoothing, trim, dry/wet mix,
// output volume and the engage switch.

#include <atomic>
#include <cstdint>

#include "IPlugAPI.h"
#include "ParamInit.h"
#include "PlugSeam.h"
#include "StereoEnhancer.h"

class VELM final : public iplug::IPlugAPI {
public:
  explicit VELM(const iplug::InstanceInfo& info);
  ~VELM() override;

  /** Derives the control value of one parameter. Any thread; one atomic store. */
  void OnParamChange(int paramIdx) override;
  /** Audio thread. Never allocates, never locks. */
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  /** Clears the stages, snaps the drive to its target and sets the smoother for the rate. */
  void OnReset() override;

  /** The configuration record handed to the framework. */
  static const iplug::Config& GetConfig();

  // Read-only views of the audio path's state, for tests and tools.
  double GetAmountTarget() const { return mAmountTarget.load(std::memory_order_relaxed); }
  double GetAreaControl() const { return mAreaControl.load(std::memory_order_relaxed); }
  double GetMixControl() const { return mMixControl.load(std::memory_order_relaxed); }
  double GetVolumeGain() const { return mVolumeGain.load(std::memory_order_relaxed); }
  int32_t GetEngaged() const { return mEngaged.load(std::memory_order_relaxed); }
  double GetAmountCurrent() const { return mAmountCurrent; }
  double GetSmoothPole() const { return mSmoothPole; }
  double GetSmoothGain() const { return mSmoothGain; }
  double GetAlternatingOffset() const { return mAlternatingOffset; }

  /** The tiny offset, alternating in sign every frame, subtracted from the dry path and added to
   * the output. */
  static constexpr double kAlternatingOffset = 1e-15;

private:
  /** Sets the drive smoother's pole and gain for `sampleRate` Hz. */
  void SetSmoothingFor(double sampleRate);

  // Control values: written by OnParamChange on any thread, read by ProcessBlock every frame.
  std::atomic<double> mAmountTarget{0.0}; // Amount / 10.5
  std::atomic<double> mAreaControl{0.0};  // Area / 100
  std::atomic<double> mMixControl{0.0};   // Mix / 100, the wet share
  std::atomic<double> mVolumeGain{1.0};   // linear output gain
  std::atomic<int32_t> mEngaged{1};       // 1: processed signal, 0: input

  // Audio-thread state.
  double mAmountCurrent = 0.0;                    // smoothed drive s
  double mSmoothPole = 0.0;                       // one-pole drive smoother at the current rate
  double mSmoothGain = 0.0;                       // 1 - pole
  double mAlternatingOffset = kAlternatingOffset; // sign flips every frame
  // The left and right enhancer stages, run together (they share their smoothed controls).
  dsp::StereoEnhancer mStages;
};
