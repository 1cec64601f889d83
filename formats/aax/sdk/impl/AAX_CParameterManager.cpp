/*
 * Owns an instance's parameters in the order they were added and finds them by index or, by
 * comparing identifier strings one by one, by identifier. The stored automation delegate is handed
 * to each added parameter, and SetAutomationDelegate pushes a new one to all of them.
 */
#include "AAX_CParameterManager.h"

#include <cstring>

bool AAX_CParameterManager::AddParameter(std::unique_ptr<AAX_IParameter> parameter) {
  // A null or duplicate-identifier parameter returns false and is freed on return.
  if (!parameter || GetParameterByID(parameter->Identifier())) return false;
  parameter->SetAutomationDelegate(mAutomation);
  mParameters.push_back(std::move(parameter));
  return true;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const {
  if (index < 0 || index >= NumParameters()) return nullptr;
  return mParameters[static_cast<size_t>(index)].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(const char* identifier) const {
  if (!identifier) return nullptr;
  for (const auto& parameter : mParameters)
    if (std::strcmp(parameter->Identifier(), identifier) == 0) return parameter.get();
  return nullptr;
}

void AAX_CParameterManager::SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) {
  mAutomation = automationDelegate;
  // Parameters added later get the same delegate in AddParameter.
  for (const auto& parameter : mParameters)
    parameter->SetAutomationDelegate(automationDelegate);
}
