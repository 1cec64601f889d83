#pragma once
// A plug-in of the binding's own for tests: the same parameter set as VELM, and hooks that log
// each call ("OnReset 44100", "OnParamChange 0 | 2.5 50 100 0 1", "ProcessBlock 513",
// "OnRestoreState") into the log the test hands it. Its ProcessBlock writes in / 3 on the left
// and in / 3 + 1 on the right, in double precision. Linking this defines the functions of the plug-in seam.

#include <string>

#include "PlugSeam.h"
#include "RecordingLog.h"

class RecordingPlug final : public iplug::IPlugAAX {
public:
  explicit RecordingPlug(const iplug::InstanceInfo& info);

  void OnParamChange(int paramIdx) override;
  void OnReset() override;
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void OnRestoreState() override;

  /** Where the hooks log; nullptr: nowhere. */
  static RecordingLog* log;
  /** The five plain values as "v0 v1 v2 v3 v4" (%g). */
  std::string Values() const;
};
