/*
 * Answers the host's parameter calls by delegating to the parameter manager, and gives the render
 * callback this object's address through the private-data field. Initialize must run first: it
 * records the controller and the automation delegate, then calls EffectInit. Allocation failures
 * inside EffectInit become an error code instead of reaching the host.
 */
#include "AAX_CIPlugParameters.h"

#include <cstring>
#include <new>

#include "AAX_CParameter.h"

AAX_Result AAX_CIPlugParameters::Initialize(AAX_IController* controller,
                                            AAX_IAutomationDelegate* automationDelegate) {
  if (!controller) return AAX_ERROR_NULL_OBJECT;
  mController = controller;
  mParameterManager.SetAutomationDelegate(automationDelegate);
  try {
    return EffectInit();
  } catch (const std::bad_alloc&) {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

AAX_Result AAX_CIPlugParameters::GetNumberOfParameters(int32_t* count) const {
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetMasterBypassParameter(char* identifier,
                                                          int32_t capacity) const {
  const bool registered = mParameterManager.GetParameterByID(kMasterBypassID) != nullptr;
  // When no parameter with kMasterBypassID is registered, an empty identifier tells the host there
  // is no bypass. A failed copy reports an error.
  return AAX_CopyText(registered ? kMasterBypassID : "", identifier, capacity)
             ? AAX_SUCCESS
             : AAX_ERROR_NULL_OBJECT;
}

AAX_IParameter* AAX_CIPlugParameters::GetParameterByIndex(int32_t index) {
  return mParameterManager.GetParameter(index);
}

AAX_IParameter* AAX_CIPlugParameters::GetParameterByID(const char* identifier) {
  return mParameterManager.GetParameterByID(identifier);
}

AAX_Result AAX_CIPlugParameters::GetNumberOfChanges(int32_t* numChanges) const {
  if (!numChanges) return AAX_ERROR_NULL_OBJECT;
  const int32_t n = mNumChanges.load();
  // A negative stored count leaves the caller's value untouched but still reports success.
  if (n >= 0) *numChanges = n;
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data,
                                                uint32_t dataSize) const {
  if (!data) return AAX_ERROR_NULL_OBJECT;
  // Every field is zeroed first, so any field other than the private data comes back as all zeros.
  std::memset(data, 0, dataSize);
  if (field != aaxfield::kPrivateData) return AAX_SUCCESS;
  if (dataSize < sizeof(AAX_SIPlugPrivateData))
    return AAX_ERROR_INVALID_ARGUMENT; // too small for the address: render calls skip us
  // The render callback reaches the instance through this address; the host owns the block.
  AAX_SIPlugPrivateData privateData{const_cast<AAX_CIPlugParameters*>(this)};
  std::memcpy(data, &privateData, sizeof privateData);
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::SetParameterNormalizedValue(const char* identifier,
                                                             double normalized) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  // An unknown identifier gives AAX_ERROR_INVALID_PARAMETER_ID; Touch and Release below use the
  // same lookup.
  parameter->SetNormalizedValue(normalized);
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::TouchParameter(const char* identifier) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->Touch();
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::ReleaseParameter(const char* identifier) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->Release();
  return AAX_SUCCESS;
}
