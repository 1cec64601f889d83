#pragma once
// An automation delegate that records touches, set requests and releases ("touch 1",
// "post 1 0.5", "release 1") and, like a host, can send each request back to an instance.

#include <cstdio>
#include <string>

#include "AAX_IAutomationDelegate.h"
#include "AAX_IEffectParameters.h"
#include "RecordingLog.h"

class RecordingAutomationDelegate final : public AAX_IAutomationDelegate {
public:
  explicit RecordingAutomationDelegate(RecordingLog& log) : mLog(log) {}

  /** Requests go back to `instance` through UpdateParameterNormalizedValue (nullptr: not). */
  void EchoTo(AAX_IEffectParameters* instance) { mEcho = instance; }

  AAX_Result TouchParameter(const char* identifier) override {
    mLog.Add(std::string("touch ") + identifier);
    return AAX_SUCCESS;
  }
  AAX_Result PostSetValueRequest(const char* identifier, double normalized) override {
    char line[96];
    std::snprintf(line, sizeof line, "post %s %.6g", identifier, normalized);
    mLog.Add(line);
    if (mEcho)
      mEcho->UpdateParameterNormalizedValue(identifier, normalized, AAX_eUpdateSource_Automation);
    return AAX_SUCCESS;
  }
  AAX_Result ReleaseParameter(const char* identifier) override {
    mLog.Add(std::string("release ") + identifier);
    return AAX_SUCCESS;
  }

private:
  RecordingLog& mLog;
  AAX_IEffectParameters* mEcho = nullptr;
};
