/*
 * Implements the host-facing side that an instance shares with its subclass. Initialize keeps the
 * controller, gives the automation delegate to the parameter manager and runs the subclass's
 * EffectInit; the lookup, set and gesture calls all resolve identifiers through that manager.
 * ResetFieldData writes this object's address into the private-data field, and StaticRenderAudio
 * reads it back from each render context to call RenderAudio. StaticDescribe is called while the
 * module describes itself, and declares the render-context fields and the component's properties.
 */
#include "AAX_CIPlugParameters.h"

#include <cstring>
#include <new>

#include "AAX_CParameter.h"
#include "AAX_CheckedResult.h"

namespace {

// Render-context declarations.
constexpr int32_t kPlaceholderBytes = sizeof(int32_t); // a field the component does not use
constexpr uint32_t kPrivateDataOptions = 0;
constexpr const char* kTransportNodeName = "Transport";
// Sixteen bits are set in the transport node's channel mask.
constexpr uint32_t kTransportChannelMask = 0xFFFF;
constexpr int32_t kStateNumberPortType = 1;
// The state-number port carries one 64-bit value.
constexpr uint32_t kStateNumberBytes = sizeof(int64_t);
constexpr AAX_CPropertyValue kPropertyOn = 1;

} // namespace

AAX_Result AAX_CIPlugParameters::Initialize(AAX_IController* controller,
                                            AAX_IAutomationDelegate* automationDelegate) {
  // Without a controller nothing is stored and EffectInit never runs.
  if (!controller) return AAX_ERROR_NULL_OBJECT;
  mController = controller;
  mParameterManager.SetAutomationDelegate(automationDelegate);
  // Only std::bad_alloc becomes a result here; any other exception from EffectInit leaves this
  // call.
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
  // The bypass identifier is copied only when a parameter is registered under it; otherwise an
  // empty identifier is copied. A false result from AAX_CopyText gives AAX_ERROR_NULL_OBJECT.
  const bool registered = mParameterManager.GetParameterByID(kMasterBypassID) != nullptr;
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
  // The counter is read once. After it wraps past 2^31 it is negative, so numChanges is left
  // untouched even though the call still succeeds.
  const int32_t n = mNumChanges.load();
  if (n >= 0) *numChanges = n;
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data,
                                                uint32_t dataSize) const {
  if (!data) return AAX_ERROR_NULL_OBJECT;
  // Every field is zero-filled first, so a private-data block that is too small is left all zeros.
  std::memset(data, 0, dataSize);
  if (field != aaxfield::kPrivateData) return AAX_SUCCESS;
  if (dataSize < sizeof(AAX_SIPlugPrivateData))
    return AAX_ERROR_INVALID_ARGUMENT; // too small for the address: render calls skip us
  // The render callback reaches the instance through this address; the host owns the block.
  AAX_SIPlugPrivateData privateData{const_cast<AAX_CIPlugParameters*>(this)};
  // The block is written bytewise, so no alignment of the host's memory is assumed.
  std::memcpy(data, &privateData, sizeof privateData);
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::SetParameterNormalizedValue(const char* identifier,
                                                             double normalized) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  // An identifier with no registered parameter gives AAX_ERROR_INVALID_PARAMETER_ID;
  // TouchParameter and ReleaseParameter follow the same rule.
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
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

AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* effect,
                                                const AAX_SIPlugSetupInfo& setup) {
  // Assigning a failing result to err throws AAX_CheckedResult::Exception. The calls below
  // therefore run only while all earlier ones succeeded, and each null check stops before the
  // pointer is used.
  AAX_CheckedResult err;
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  if (!component) err = AAX_ERROR_NULL_OBJECT;

  // No MIDI: placeholders where the global, input and output MIDI nodes would go.
  err = component->AddPrivateData(aaxfield::kGlobalMIDI, kPlaceholderBytes, kPrivateDataOptions);
  err = component->AddPrivateData(aaxfield::kMIDIInput, kPlaceholderBytes, kPrivateDataOptions);
  err = component->AddPrivateData(aaxfield::kMIDIOutput, kPlaceholderBytes, kPrivateDataOptions);
  // When transport is wanted, the transport field becomes a real MIDI node; otherwise it is one
  // more placeholder, so the field still exists.
  if (setup.mWantsTransport)
    err = component->AddMIDINode(aaxfield::kTransport, AAX_eMIDINodeType_Transport,
                                 kTransportNodeName, kTransportChannelMask);
  else
    err = component->AddPrivateData(aaxfield::kTransport, kPlaceholderBytes, kPrivateDataOptions);
  // One placeholder for each additional MIDI node slot, kAAXMaxAdditionalMIDINodes in all,
  // numbered up from kFirstAdditionalMIDINode.
  for (int i = 0; i < kAAXMaxAdditionalMIDINodes; ++i)
    err = component->AddPrivateData(aaxfield::kFirstAdditionalMIDINode + i, kPlaceholderBytes,
                                    kPrivateDataOptions);
  err = component->AddAudioIn(aaxfield::kAudioIn);
  err = component->AddAudioOut(aaxfield::kAudioOut);
  err = component->AddAudioBufferLength(aaxfield::kBufferLength);
  err = component->AddClock(aaxfield::kClock);
  err = component->AddPrivateData(aaxfield::kMeters, kPlaceholderBytes, kPrivateDataOptions);
  // This field is sized for AAX_SIPlugPrivateData, which ResetFieldData fills with the instance's
  // address.
  err = component->AddPrivateData(aaxfield::kPrivateData, sizeof(AAX_SIPlugPrivateData),
                                  kPrivateDataOptions);
  // A data-in port for the current state number.
  err =
      component->AddDataInPort(aaxfield::kCurrentStateNum, kStateNumberBytes, kStateNumberPortType);

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (!properties) err = AAX_ERROR_NULL_OBJECT;
  // The latency reported to the host comes from the configuration, through SetupInfo.
  err = properties->AddProperty(AAX_eProperty_LatencyContribution, setup.mLatency);
  err = properties->AddProperty(AAX_eProperty_InputStemFormat,
                                static_cast<AAX_CPropertyValue>(setup.mInputStemFormat));
  err = properties->AddProperty(AAX_eProperty_OutputStemFormat,
                                static_cast<AAX_CPropertyValue>(setup.mOutputStemFormat));
  err = properties->AddProperty(AAX_eProperty_CanBypass, setup.mCanBypass ? 1 : 0);
  err = properties->AddProperty(AAX_eProperty_Option300, kPropertyOn);
  if (setup.mWantsTransport)
    err = properties->AddProperty(AAX_eProperty_UsesTransport, kPropertyOn);
  err = properties->AddProperty(AAX_eProperty_ManufacturerID,
                                static_cast<AAX_CPropertyValue>(setup.mManufacturerID));
  err = properties->AddProperty(AAX_eProperty_ProductID,
                                static_cast<AAX_CPropertyValue>(setup.mProductID));
  err = properties->AddProperty(AAX_eProperty_PlugInID_Native,
                                static_cast<AAX_CPropertyValue>(setup.mPluginID));
  // The AudioSuite ID is added only when the variant supplies one other than AAX_eProperty_NoID.
  if (setup.mAudiosuiteID != AAX_eProperty_NoID)
    err = properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                  static_cast<AAX_CPropertyValue>(setup.mAudiosuiteID));

  // StaticRenderAudio becomes the native process procedure, with the property map built above
  // attached.
  err = component->AddProcessProc_Native(&AAX_CIPlugParameters::StaticRenderAudio, properties,
                                         nullptr, nullptr, nullptr);
  err = effect->AddComponent(component);
  // Reaching this line means every call succeeded, because failures throw instead of returning.
  return AAX_SUCCESS;
}

void AAX_CIPlugParameters::StaticRenderAudio(void* const instancesBegin[],
                                             const void* instancesEnd) {
  if (!instancesBegin) return;
  const auto* end = static_cast<void* const*>(instancesEnd);
  // Contexts are walked as an array of pointers, from begin up to but not including end.
  for (void* const* context = instancesBegin; context < end; ++context) {
    auto* renderInfo = static_cast<AAX_SIPlugRenderInfo*>(*context);
    // Until the host has asked for the private data, the context does not know its instance.
    if (!renderInfo || !renderInfo->mPrivateData || !renderInfo->mPrivateData->mParameters)
      continue;
    // Each context whose instance is known gets exactly one RenderAudio call per callback.
    renderInfo->mPrivateData->mParameters->RenderAudio(renderInfo);
  }
}
