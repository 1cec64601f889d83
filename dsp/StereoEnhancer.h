#pragma once
// The enhancer's audio path for a stereo pair (or the left channel alone), a block at a time: the
// drive smoother, the left and right enhancer stages, the drive and trim gains, the dry/wet mix,
// the output volume, the alternating offset and the engage switch. The same arithmetic as
// EnhancerStage per channel, arranged for speed:
// - the two stages share their smoothed controls p and q (both get the same drive and second
//   control every sample, so their p and q are equal by construction); the coefficients are
//   formed once per frame for both (two frames per register while they move), and reused while
//   p and q stay bit for bit the same;
// - the serial parts (smoothing, the filter recursion) run first for a chunk of frames, both
//   channels in one register; the nonlinearity and the mix, independent from frame to frame,
//   then run across frames, two per register, four or eight where the processor has AVX2 or
//   AVX-512 (chosen at run time), with a vector tanh that computes one form for every lane.
// Everything linear keeps the scalar order of operations; the drive and trim gains use the
// library's exp. Only the tanh terms, weighted by 0.001, use an exp of our own.
//
// Not synchronised: Calc, Reset and ProcessBlock from one thread at a time (the audio thread).

#include <atomic>
#include <cstdint>

#include "SimdLevel.h"
#include "StereoEnhancerState.h"

namespace dsp {

/** The control values, read once per frame with relaxed loads: any thread may change them. */
struct StereoEnhancerControls {
  const std::atomic<double>& amountTarget; // drive target, 0 .. 0.952
  const std::atomic<double>& area;         // second control, 0..1
  const std::atomic<double>& mix;          // wet share, 0..1
  const std::atomic<double>& volumeGain;   // linear
  const std::atomic<int32_t>& engaged;     // 1: processed signal out, 0: input out
};

/** What the caller keeps from block to block besides the stages. */
struct StereoEnhancerCarry {
  double amountCurrent;     // s, the smoothed drive, also the stages' drive
  double smoothPole;        // pole of the drive smoother
  double smoothGain;        // 1 - smoothPole
  double alternatingOffset; // +-1e-15, its sign flips every frame
};

class StereoEnhancer {
public:
  /** Recomputes the rate terms of both stages for `sampleRate` (Hz). */
  void Calc(double sampleRate);

  /** Clears both stages: p, q and the delayed internal values; the rate terms stay. */
  void Reset();

  /**
   * Processes frames 0 .. nFrames - 1 of `nChannels` input and output channels (index 0 left,
   * 1 right; with 1 the left alone, which gives the left output of the stereo form exactly);
   * nothing when nFrames < 1. A right channel that comes back after blocks of the left alone
   * starts from rest, as a new channel does, not from the state it stopped in. Never allocates,
   * locks or calls the system.
   */
  void ProcessBlock(const StereoEnhancerControls& controls, StereoEnhancerCarry& carry,
                    const double* const* inputs, double* const* outputs, int nFrames,
                    int nChannels = 2);

  double SmoothedAmount() const { return mState.p; }
  double SmoothedAreaInv() const { return mState.q; }

  /** Memory the path holds per instance: its state and scratch, in bytes. */
  static constexpr int kStateBytes = sizeof(StereoEnhancerState);

private:
  StereoEnhancerState mState;
  int mLastChannels = 2;
};

/**
 * tanh of u[0 .. n - 1] into out with the nonlinearity's own tanh on `level`'s registers (which
 * must be supported); n a multiple of 8. For tests that hold it to the library's tanh.
 */
void TanhArray(SimdLevel level, const double* u, double* out, int n);

} // namespace dsp
