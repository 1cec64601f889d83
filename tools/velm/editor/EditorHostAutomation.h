#pragma once
// The host's automation system while the editor runs: the editor's gestures arrive as touch,
// set-value requests and release. Requests are kept and applied afterwards, on the host's own
// schedule, the way a host does it: through UpdateParameterNormalizedValue. Main thread.

#include <cstdio>
#include <string>
#include <vector>

#include "AAX_IAutomationDelegate.h"
#include "AAX_IEffectParameters.h"

namespace velmtool {

class EditorHostAutomation final : public AAX_IAutomationDelegate {
public:
  AAX_Result TouchParameter(const char* identifier) override;
  AAX_Result PostSetValueRequest(const char* identifier, double normalizedValue) override;
  AAX_Result ReleaseParameter(const char* identifier) override;

  /**
   * Applies the requests received since the last call, in order. When `report` is given, each
   * applied one becomes a line on it: identifier, normalized value, the parameter's text
   * ("1 0.100000 1.00"), flushed at once.
   */
  void Apply(AAX_IEffectParameters& instance, std::FILE* report);

private:
  struct Request {
    std::string identifier;
    double normalized = 0.0;
  };
  std::vector<Request> mPending;
};

} // namespace velmtool
