// IPlugAAX: construction, the create procedure and the host-side parameter binding.

#include "IPlugAAX.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CIPlugTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"
#include "PlugSeam.h"

namespace iplug {

namespace {

// Every parameter of the plug-in's set is offered to the host with this many steps.
constexpr uint32_t kNumHostSteps = 128;
// The host's master bypass: two steps, texts for off and on.
constexpr uint32_t kNumBypassSteps = 2;
// The bypass is a two-step boolean, so its texts give false then true.
constexpr const char* kMasterBypassName = "Master Bypass";
constexpr const char* kBypassOffText = "bypass";
constexpr const char* kBypassOnText = "on";
// Digits after the point in the host's text of a double parameter.
constexpr unsigned kHostDoublePrecision = 2;
// Longest master-bypass identifier.
constexpr int kMaxIdentifierChars = 32;

// Wraps a plain number display of the given precision in a decorator that appends the parameter's
// unit label.
template <typename T, unsigned Precision>
std::unique_ptr<AAX_IDisplayDelegate<T>> NumberWithUnit(const char* unit) {
  return std::make_unique<AAX_CUnitDisplayDelegateDecorator<T>>(
      std::make_unique<AAX_CNumberDisplayDelegate<T, Precision, 0>>(), unit);
}

} // namespace

// The instance info is not used; both bases are built from the same config.
IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config) {}

IPlugAAX::~IPlugAAX() = default;

AAX_IEffectParameters* IPlugAAX::Create() {
  try {
    // MakePlug comes from the plug-in; any exception during construction becomes nullptr here.
    return MakePlug(InstanceInfo{});
  } catch (...) {
    return nullptr; // nothing may escape into the host
  }
}

AAX_Result IPlugAAX::EffectInit() {
  // A host that never identified itself gets the default name with version 0.
  if (mHostName.empty()) {
    mHostName = kDefaultHostName;
    mHostVersion = 0;
  }

  // Zero-filled, so the identifier stays terminated even if the call writes fewer characters than
  // the buffer holds.
  char bypassID[kMaxIdentifierChars] = "";
  GetMasterBypassParameter(bypassID, sizeof bypassID);
  auto bypass = std::make_unique<AAX_CParameter<bool>>(
      bypassID, kMasterBypassName, false, std::make_unique<AAX_CBinaryTaperDelegate<bool>>(),
      std::make_unique<AAX_CBinaryDisplayDelegate<bool>>(kBypassOffText, kBypassOnText), true);
  bypass->SetNumberOfSteps(kNumBypassSteps);
  bypass->SetType(AAX_eParameterType_Discrete);
  ParameterManager().AddParameter(std::move(bypass));
  // The unique_ptr was moved into the manager, so the bypass is looked up again by identifier;
  // RenderAudio reads the bypass state through this pointer.
  mMasterBypass = ParameterManager().GetParameterByID(bypassID);

  // Identifiers are made once; a repeated initialisation registers nothing new.
  const bool makeIDs = mParamIDs.empty();
  // Each parameter is registered on every call, but only the first call fills mParamIDs.
  for (int i = 0; i < NParams(); ++i) {
    // Identifiers are the one-based index as text: parameter 0 gets "1", parameter 4 gets "5".
    // UpdateParameterNormalizedValue parses them back.
    if (makeIDs) mParamIDs.push_back(std::to_string(i + 1));
    RegisterParameter(i);
  }

  // A rate the host cannot give, or one that is no rate, leaves the current rate.
  float sampleRate = 0.f;
  // Any failure, non-finite rate or rate of zero or below skips SetSampleRate.
  if (Controller()->GetSampleRate(&sampleRate) == AAX_SUCCESS && std::isfinite(sampleRate) &&
      sampleRate > 0.f)
    SetSampleRate(static_cast<double>(sampleRate));
  // Reset comes after the rate is set, so the processor resets at the new rate.
  OnReset();
  return AAX_SUCCESS;
}

void IPlugAAX::RegisterParameter(int paramIdx) {
  const IParam& param = *GetParam(paramIdx);
  const char* id = mParamIDs[static_cast<size_t>(paramIdx)].c_str();
  // Double parameters use the plug-in's own taper, so a host normalized value maps to the same
  // real value the plug-in computes. Any other type gets a linear taper between its minimum and
  // maximum cast to integers.
  if (param.Type() == IParam::kTypeDouble) {
    auto hostParam = std::make_unique<AAX_CParameter<double>>(
        id, param.GetName(), param.GetDefault(),
        std::make_unique<AAX_CIPlugTaperDelegate<double>>(param),
        NumberWithUnit<double, kHostDoublePrecision>(param.GetLabel()), param.GetCanAutomate());
    // Both branches offer 128 steps and mark the parameter continuous.
    hostParam->SetNumberOfSteps(kNumHostSteps);
    hostParam->SetType(AAX_eParameterType_Continuous);
    ParameterManager().AddParameter(std::move(hostParam));
  } else { // integer (this framework makes no bool or enumerated parameters)
    auto hostParam = std::make_unique<AAX_CParameter<int32_t>>(
        id, param.GetName(), static_cast<int32_t>(param.GetDefault()),
        std::make_unique<AAX_CLinearTaperDelegate<int32_t, 1>>(
            static_cast<int32_t>(param.GetMin()), static_cast<int32_t>(param.GetMax())),
        NumberWithUnit<int32_t, 0>(param.GetLabel()), param.GetCanAutomate());
    hostParam->SetNumberOfSteps(kNumHostSteps);
    hostParam->SetType(AAX_eParameterType_Continuous);
    ParameterManager().AddParameter(std::move(hostParam));
  }
}

// nullptr for a negative index, for one past the list, or before EffectInit has filled the list.
const char* IPlugAAX::GetParamIdentifier(int paramIdx) const {
  if (paramIdx < 0 || paramIdx >= static_cast<int>(mParamIDs.size())) return nullptr;
  return mParamIDs[static_cast<size_t>(paramIdx)].c_str();
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(const char* identifier, double normalized,
                                                    AAX_EUpdateSource) {
  AAX_IParameter* hostParam = GetParameterByID(identifier);
  // Unknown identifiers change nothing.
  if (!hostParam) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!std::isfinite(normalized)) return AAX_ERROR_INVALID_ARGUMENT; // no value: nothing changes
  // The host-side parameter is updated first. Only identifiers that parse to 1..NParams() also
  // reach the plug-in.
  hostParam->UpdateNormalizedValue(normalized);

  // "1" to "5" name parameters 0 to 4; the master bypass ("") reads as 0 and names none.
  const long number = std::strtol(identifier, nullptr, 10);
  // Example: "3" parses to 3, which lies in range when NParams() is at least 3, and gives index 2.
  if (number >= 1 && number <= NParams()) {
    const int paramIdx = static_cast<int>(number - 1);
    GetParam(paramIdx)->SetNormalized(normalized);
    // The plug-in's parameter is set first, then the value is sent on, then OnParamChange runs, so
    // each step sees the new value.
    SendParameterValueFromAPI(paramIdx, normalized, true);
    OnParamChange(paramIdx);
  }
  // Counted for every accepted identifier, the bypass included.
  IncrementChanges();
  return AAX_SUCCESS;
}

// A gesture on a parameter without an identifier is dropped.
void IPlugAAX::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  if (const char* id = GetParamIdentifier(paramIdx)) TouchParameter(id);
}

void IPlugAAX::EndInformHostOfParamChangeFromUI(int paramIdx) {
  if (const char* id = GetParamIdentifier(paramIdx)) ReleaseParameter(id);
}

// The editor's value goes to the host-side parameter by identifier; invalid indices are ignored.
void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  if (const char* id = GetParamIdentifier(paramIdx))
    SetParameterNormalizedValue(id, normalizedValue);
}

void IPlugAAX::AttachEditor(IEditorDelegate& editor) {
  // The thread is stored before the editor pointer, so a reader that sees this editor also sees
  // its thread.
  mEditorThread.store(std::this_thread::get_id());
  mEditor.store(&editor);
}

void IPlugAAX::DetachEditor(IEditorDelegate& editor) {
  // Clears the pointer only if this editor is still the attached one, so a newer editor's
  // attachment survives.
  IEditorDelegate* expected = &editor;
  mEditor.compare_exchange_strong(expected, nullptr);
}

bool IPlugAAX::TakeRestoreRequest() {
  // Reads and clears in one step, so a single restore request is taken by exactly one caller.
  return mRestorePending.exchange(false, std::memory_order_acq_rel);
}

void IPlugAAX::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
  // With no editor attached the value is dropped here.
  if (IEditorDelegate* editor = mEditor.load())
    editor->SendParameterValueFromDelegate(paramIdx, value, normalized);
}

void IPlugAAX::OnRestoreState() {
  IEditorDelegate* editor = mEditor.load();
  // Refreshes directly only on the editor's own thread; from any other thread, or with no editor,
  // it sets the flag for the editor's idle timer.
  if (editor && std::this_thread::get_id() == mEditorThread.load())
    editor->OnRestoreState();
  else
    mRestorePending.store(true, std::memory_order_release);
}

} // namespace iplug
