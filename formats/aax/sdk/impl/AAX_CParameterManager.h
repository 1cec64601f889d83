#pragma once
// The host-side parameters of one instance, in the order the host indexes them. Module-internal.
// Filled once when the instance is initialised, read-only afterwards.

#include <cstdint>
#include <memory>
#include <vector>

#include "AAX_IAutomationDelegate.h"
#include "AAX_IParameter.h"

class AAX_CParameterManager {
public:
  /** Takes the parameter; one whose identifier is already registered is ignored (and freed). */
  bool AddParameter(std::unique_ptr<AAX_IParameter> parameter);

  int32_t NumParameters() const { return static_cast<int32_t>(mParameters.size()); }
  /** nullptr when out of range. */
  AAX_IParameter* GetParameter(int32_t index) const;
  /** nullptr when none has that identifier. Never allocates. */
  AAX_IParameter* GetParameterByID(const char* identifier) const;

  /** The host's automation delegate for every parameter, present and future (may be nullptr). */
  void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate);

private:
  std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};
