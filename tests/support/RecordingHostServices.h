#pragma once
// Host services that record assertion reports and traces; they can also throw from Trace, the
// way a faulty host would.

#include <stdexcept>
#include <string>

#include "AAX_IHostServices.h"
#include "RecordingLog.h"

class RecordingHostServices final : public AAX_IHostServices {
public:
  AAX_Result HandleAssertFailure(const char* expression, const char*, int32_t) override {
    log.Add(std::string("assert ") + expression);
    return AAX_SUCCESS;
  }
  AAX_Result Trace(const char* message) override {
    log.Add(std::string("trace ") + message);
    if (throwOnTrace) throw std::runtime_error("trace failed");
    return AAX_SUCCESS;
  }

  RecordingLog log;
  bool throwOnTrace = false;
};
