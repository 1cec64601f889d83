#pragma once
// VELM's reference figures, stated once: what the enhancer stage, the audio path and the
// parameters must produce. The tests compare against these and nothing else.

#include <array>

#include "VELMParams.h"

namespace velmtest::ref {

inline constexpr double kSampleRate = 48000.0; // Hz, for every figure below

// The largest drive the audio path hands a stage: Amount 10 / 10.5.
inline constexpr double kMaxDrive = 0.9523809523809523;

// ---------------------------------------------------------------- Enhancer stage

struct StageImpulseCase {
  double amount;
  double area;
  int zerosBefore; // zero inputs between Reset and the impulse
  std::array<double, 4> output;
};
// Inputs 1, 0, 0, 0; nine significant digits.
inline constexpr StageImpulseCase kStageImpulses[] = {
    {kMaxDrive, 1.0, 0, {1.34599269, -0.0120840196, -0.00212759656, -0.00202328909}},
    {0.0, 0.5, 0, {1.34311357, -0.00312530484, -0.00287252857, -0.00282562327}},
    {kMaxDrive, 1.0, 20000, {18.8497789, -7.10828449, -4.23952249, -2.52867469}},
};
inline constexpr int kImpulseDigits = 9;

inline constexpr std::array<double, 5> kStageGainFreqsHz = {20.0, 100.0, 1000.0, 10000.0, 24000.0};
struct StageGainRow {
  double amount;
  double area;
  std::array<double, 5> gainDb; // at kStageGainFreqsHz, settled, small signal
};
inline constexpr StageGainRow kStageGains[] = {
    {0.0, 0.0, {0.04, 2.44, 2.57, 2.57, 2.57}},
    {0.0, 0.5, {0.04, 2.44, 2.57, 2.57, 2.57}},
    {0.5, 0.0, {0.05, 2.69, 5.88, 6.36, 6.36}},
    {0.5, 1.0, {0.05, 2.61, 6.90, 8.48, 8.50}},
    {kMaxDrive, 0.0, {0.09, 3.49, 13.54, 15.65, 15.67}},
    {kMaxDrive, 0.5, {0.08, 3.37, 14.80, 19.15, 19.21}},
    {kMaxDrive, 1.0, {0.07, 3.23, 15.55, 26.90, 27.35}},
};
inline constexpr double kGainToleranceDb = 0.01;

struct StageNyquistCase {
  double amount;
  double area;
  double gain; // linear, settled
};
inline constexpr StageNyquistCase kStageNyquistGains[] = {
    {0.0, 0.5, 1.344666},        {0.5, 0.0, 2.079471},       {0.5, 0.5, 2.287839},
    {0.5, 1.0, 2.661156},        {kMaxDrive, 0.0, 6.077813}, {kMaxDrive, 0.5, 9.132349},
    {kMaxDrive, 1.0, 23.303447},
};
inline constexpr double kNyquistGainTolerance = 1e-6;

// The per-sample control smoothing settles at this share of the control value.
inline constexpr double kStageSettleFactor = 0.9999958755885934;
// p comes within 1 % of its settled value after this many samples, not one earlier.
inline constexpr int kStageWithinOnePercentSamples = 656;

struct DesignRateCase {
  double sampleRate; // Hz
  double designRate; // Hz
};
inline constexpr DesignRateCase kDesignRates[] = {
    {44100.9, 44100.0}, {0.5, 1.0}, {384000.0, 192000.0}, {48000.0, 48000.0}};

// A constant input decays with the pole near 17.8 Hz: this time constant, in samples at 48 kHz.
inline constexpr double kDcDecayTimeConstantSamples = 427.0; // 8.9 ms

// How far the stage and the audio path may stray from the plainly written model, relative to
// the signal. The recursion's coefficients nearly cancel around its 17.8 Hz pole, so rounding
// differences of one unit in the coefficients grow to a few 1e-11 at 48 kHz and a few 1e-9 at
// 192 kHz; a structural difference (another filter form, a misplaced smoothing step) shows
// up orders of magnitude above this.
inline constexpr double kModelTolerance = 1e-8;

// ---------------------------------------------------------------- Audio path (VELM)

inline constexpr std::array<double, 4> kPlugGainFreqsHz = {20.0, 100.0, 1000.0, 10000.0};
struct PlugGainRow {
  double amount; // plain parameter values
  double area;
  double mix;
  std::array<double, 4> gainDb; // at kPlugGainFreqsHz, Volume 0 dB, Bypass 1
};
inline constexpr PlugGainRow kPlugGains[] = {
    {0.0, 0.0, 100.0, {-2.24, 0.16, 0.29, 0.29}},
    {0.0, 100.0, 100.0, {-2.24, 0.16, 0.29, 0.29}},
    {5.0, 0.0, 100.0, {-6.04, -3.42, -0.47, -0.02}},
    {5.0, 50.0, 100.0, {-6.04, -3.46, -0.03, 0.76}},
    {5.0, 100.0, 100.0, {-6.04, -3.50, 0.48, 2.00}},
    {10.0, 0.0, 100.0, {-9.81, -6.40, 3.64, 5.76}},
    {10.0, 50.0, 100.0, {-9.82, -6.53, 4.90, 9.26}},
    {10.0, 100.0, 100.0, {-9.83, -6.67, 5.65, 17.00}},
    {10.0, 100.0, 50.0, {-4.12, -3.02, 2.01, 12.09}},
};

// Amount 10, Area 100, Mix 100 %, Volume 0 dB, Bypass 1, then OnReset; left 1, 0, 0, 0, right
// silent. Left to nine significant digits; right exact.
inline constexpr std::array<double, 4> kReferenceBlockLeft = {0.430668389, -0.00386635255,
                                                              -0.000680758633, -0.000647383842};
inline constexpr std::array<double, 4> kReferenceBlockRight = {1e-15, -1e-15, 1e-15, -1e-15};

// The alternating offset: the first processed frame of an instance gets +kOffset.
inline constexpr double kOffset = 1e-15;

struct VolumeCase {
  double volumeDb;
  double gain; // linear control value
};
inline constexpr VolumeCase kVolumeGains[] = {
    {18.0, 7.943282347242489}, {-18.0, 0.1258925411794219}, {0.0, 1.0}};

// Drive smoother at 48 kHz: share of a step covered after n frames.
inline constexpr double kSmootherTimeConstantFrames = 38.2; // 63.2 % of the step
inline constexpr int kSmootherNinetyNinePercentFrames = 176;

// Construction values of the smoother: exactly what OnReset computes at 48 kHz.
inline constexpr double kSmoothPole48k = 0.9741597847140443;
inline constexpr double kSmoothGain48k = 0.025840215285955703;

// Control values of a new instance (those of the parameter defaults).
inline constexpr double kDefaultAmountTarget = 0.0;
inline constexpr double kDefaultAreaControl = 0.5;
inline constexpr double kDefaultMixControl = 1.0;
inline constexpr double kDefaultVolumeGain = 1.0;
inline constexpr int kDefaultEngaged = 1;

// ---------------------------------------------------------------- Parameters

// What the framework makes of each row of the parameter table (kParamTable, which holds the
// names, labels, kinds, ranges, defaults and steps), in index order.
struct ParamFacts {
  bool stepped;
  int displayPrecision;
  double normalizedDefault;
};
inline constexpr ParamFacts kParams[kNumParams] = {
    {false, 1, 0.0}, {false, 0, 0.5}, {false, 0, 1.0}, {false, 1, 0.5}, {true, 0, 1.0},
};

struct DisplayCase {
  int paramIdx;
  double value; // plain
  const char* display;
  const char* displayWithLabel;
};
inline constexpr DisplayCase kDisplays[] = {
    {0, 5.26, "5.3", "5.3"},
    {1, 49.5, "50", "50 %"},
    {2, 100.0, "100", "100 %"},
    {3, -3.27, "-3.3", "-3.3 dB"},
    {3, -0.04, "-0.0", "-0.0 dB"},
    {3, -0.0, "0.0", "0.0 dB"},
    {4, 1.0, "1", "1"},
    {1, 33.3, "33", "33 %"},
    {0, 10.0, "10.0", "10.0"},
    {3, -18.0, "-18.0", "-18.0 dB"},
    {4, 0.0, "0", "0"},
    {2, 0.0, "0", "0 %"},
};

struct NormalizedCase {
  int paramIdx;
  double normalized;
  double plain;
};
inline constexpr NormalizedCase kFromNormalized[] = {
    {3, 0.25, -9.0}, {0, 0.25, 2.5}, {3, 1.2, 18.0}, {1, -0.1, 0.0},
    {4, 0.49, 0.0},  {4, 0.5, 1.0},  {2, 0.5, 50.0}, {0, 1.0, 10.0},
};

struct SetCase {
  int paramIdx;
  double requested; // plain
  double stored;
};
inline constexpr SetCase kSetValues[] = {
    {4, 0.7, 1.0},  {4, 0.3, 0.0},   {1, 33.3, 33.3},   {2, 12.5, 12.5}, {0, 25.0, 10.0},
    {0, -1.0, 0.0}, {3, 40.0, 18.0}, {3, -40.0, -18.0}, {0, 5.26, 5.26},
};

} // namespace velmtest::ref
