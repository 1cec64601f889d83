/*
 * Defines the test plug-in. One static configuration serves both the base constructor and
 * GetPlugConfig. The constructor initializes every parameter from the shared table. Each hook
 * appends one line to the static log, but only when a test has set it.
 */
#include "RecordingPlug.h"

#include <cstdio>

#include "ParamInit.h"

// Stays null until a test points it at a log; until then Log drops every line.
RecordingLog* RecordingPlug::log = nullptr;

namespace {

const iplug::Config kTestConfig{
    kNumParams,
    1,
    "1-1 2-2",
    "Recording",
    "Recording",
    "Tests",
    0x10203,
    iplug::FourCharCode("TST1"),
    iplug::FourCharCode("Test"),
    0,
    false,
    false,
    false,
    false,
    iplug::kEffect,
    true,
    240,
    657,
    120,
    480,
    328,
    1314,
    false,
    "org.example.tests.recording",
};

void Log(const std::string& line) {
  if (RecordingPlug::log) RecordingPlug::log->Add(line);
}

} // namespace

RecordingPlug::RecordingPlug(const iplug::InstanceInfo& info) : IPlugAAX(info, kTestConfig) {
  // Parameter i is initialized from kParamTable row i, so the table needs at least kNumParams
  // rows.
  for (int i = 0; i < kNumParams; ++i)
    InitParamFromSpec(*GetParam(i), kParamTable[i]);
}

std::string RecordingPlug::Values() const {
  std::string text;
  for (int i = 0; i < NParams(); ++i) {
    char buf[32];
    // The space goes only before values after the first, so the text has no leading or trailing
    // space.
    std::snprintf(buf, sizeof buf, "%s%g", i ? " " : "", GetParam(i)->Value());
    text += buf;
  }
  return text;
}

void RecordingPlug::OnParamChange(int paramIdx) {
  Log("OnParamChange " + std::to_string(paramIdx) + " | " + Values());
}

void RecordingPlug::OnReset() {
  char line[64];
  std::snprintf(line, sizeof line, "OnReset %g", GetSampleRate());
  Log(line);
}

void RecordingPlug::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  Log("ProcessBlock " + std::to_string(nFrames));
  for (int i = 0; i < nFrames; ++i) {
    // Reads channels 0 and 1 of both arrays, so the caller must supply at least two of each.
    outputs[0][i] = inputs[0][i] / 3.0;
    outputs[1][i] = inputs[1][i] / 3.0 + 1.0;
  }
}

void RecordingPlug::OnRestoreState() {
  Log("OnRestoreState");
}

const iplug::Config& GetPlugConfig() {
  return kTestConfig;
}

// Returns a new heap object that the caller must delete.
iplug::IPlugAAX* MakePlug(const iplug::InstanceInfo& info) {
  return new RecordingPlug(info);
}
