#pragma once
// The measurements behind velm response: the plug-in at the chosen settings, or at each value of
// a swept parameter, measured with fresh instances (one per tone), several tones at once. The
// table and the plot are both drawn from what this returns.

#include <array>
#include <string>
#include <vector>

#include "HarmonicLevels.h"
#include "ParamOptions.h"
#include "SweepOption.h"

namespace velmtool {

/** The five parameter values one curve was measured at, as the instance stored them. */
using ParamValues = std::array<double, kNumParams>;

class ResponseSession {
public:
  ResponseSession(const ParamOptions& params, const std::string& modulePath, double sampleRate,
                  const Sweep& sweep);

  /**
   * Opens one instance per curve to learn the values it stores; the parameter options warn once
   * about values they clamp. False with `error` when the plug-in cannot be run.
   */
  bool Prepare(std::string& error);

  int NCurves() const { return static_cast<int>(mValues.size()); }
  const ParamValues& Values(int curve) const { return mValues[curve]; }
  const Sweep& SweepOf() const { return mSweep; }
  double SampleRate() const { return mSampleRate; }

  /** gainsDb[curve][i]: settled small-signal gain at freqs[i]. */
  bool MeasureGains(const std::vector<double>& freqs, std::vector<std::vector<double>>& gainsDb,
                    std::string& error) const;

  /** levels[curve]: the harmonics of a sine of `amplitude` (full scale 1) at `freqHz`. */
  bool MeasureHarmonicLevels(double freqHz, double amplitude, std::vector<HarmonicLevels>& levels,
                             std::string& error) const;

private:
  // A fresh mono instance at the settings of `curve`, as a renderer of doubles.
  struct Instance;
  bool Open(int curve, bool warn, Instance& instance, std::string& error) const;
  // Runs task(curve, index, error) for every curve and index < nPerCurve on several threads,
  // index by index: every curve of an index is started before the next index.
  template <typename Task>
  bool RunAll(int nPerCurve, const Task& task, std::string& error) const;

  const ParamOptions& mParams;
  std::string mModulePath;
  double mSampleRate;
  Sweep mSweep;
  std::vector<ParamValues> mValues;
};

/** "amount 5" for the parameter's value, in its units ("area 50 %", "volume -3 dB"). */
std::string DescribeParam(int paramIdx, double value);

} // namespace velmtool
