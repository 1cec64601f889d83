#pragma once
// The host's automation system: an instance reports the gestures on its parameters and asks the
// host to set values, which the host sends back through UpdateParameterNormalizedValue.

#include "AAX_Errors.h"

class AAX_IAutomationDelegate {
public:
  /** A gesture on the parameter begins. */
  virtual AAX_Result TouchParameter(const char* identifier) = 0;
  /** Asks the host to set the parameter to a normalized value (0..1). */
  virtual AAX_Result PostSetValueRequest(const char* identifier, double normalizedValue) = 0;
  /** The gesture ends. */
  virtual AAX_Result ReleaseParameter(const char* identifier) = 0;

protected:
  ~AAX_IAutomationDelegate() = default;
};
