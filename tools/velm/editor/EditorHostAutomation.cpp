/*
 * Keeps the editor's set-value requests as identifier and normalized value, and applies them later
 * in Apply, in arrival order, through UpdateParameterNormalizedValue with the automation source.
 * Touch and release only check that an identifier is given.
 */
#include "EditorHostAutomation.h"

#include <utility>

namespace velmtool {

namespace {
// Longest parameter text reported.
constexpr int kMaxValueTextChars = 64;
} // namespace

AAX_Result EditorHostAutomation::TouchParameter(const char* identifier) {
  return identifier ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result EditorHostAutomation::PostSetValueRequest(const char* identifier,
                                                     double normalizedValue) {
  if (!identifier) return AAX_ERROR_INVALID_PARAMETER_ID;
  mPending.push_back({identifier, normalizedValue});
  return AAX_SUCCESS;
}

AAX_Result EditorHostAutomation::ReleaseParameter(const char* identifier) {
  return identifier ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

void EditorHostAutomation::Apply(AAX_IEffectParameters& instance, std::FILE* report) {
  // Taken first: applying a request may make the instance post another.
  const std::vector<Request> requests = std::exchange(mPending, {});
  for (const Request& r : requests) {
    const char* id = r.identifier.c_str();
    // A request the instance refuses gets no line, and without a report every request is only
    // applied.
    if (instance.UpdateParameterNormalizedValue(id, r.normalized, AAX_eUpdateSource_Automation) !=
            AAX_SUCCESS ||
        !report)
      continue;
    // When no parameter has the identifier, the line is still written with an empty text field.
    char text[kMaxValueTextChars] = "";
    if (const AAX_IParameter* param = instance.GetParameterByID(id))
      param->GetValueString(text, sizeof text);
    std::fprintf(report, "%s %.6f %s\n", id, r.normalized, text);
    std::fflush(report);
  }
}

} // namespace velmtool
