/*
 * Opens one module instance and serves a host's calls on it. Open checks the channel count and
 * gets the module connection once. It then makes the instance and initialises it with a controller
 * holding the sample rate and stem format. Finally it builds and binds a render context from the
 * component for that channel count. Parameter, render and state calls reach the instance only
 * through its host interface, and the state calls need Open to have succeeded.
 */
#include "ModuleInstance.h"

#include <cmath>

#include "ChunkRecord.h"

namespace hostkit {

namespace {

constexpr int kMaxChannels = 2;
// The instance's one chunk.
constexpr int32_t kChunkIndex = 0;
} // namespace

AAX_Result ModuleController::GetSampleRate(float* rate) const {
  if (!rate) return AAX_ERROR_NULL_OBJECT;
  *rate = sampleRate;
  return AAX_SUCCESS;
}

AAX_Result ModuleController::GetInputStemFormat(AAX_EStemFormat* format) const {
  if (!format) return AAX_ERROR_NULL_OBJECT;
  *format = stemFormat;
  return AAX_SUCCESS;
}

AAX_Result ModuleController::GetOutputStemFormat(AAX_EStemFormat* format) const {
  // Both directions report the same stem format.
  return GetInputStemFormat(format);
}

ModuleInstance::ModuleInstance(const std::string& modulePath)
    : mPath(modulePath.empty() ? DefaultModulePath() : modulePath) {}

ModuleInstance::~ModuleInstance() {
  delete mParams;
}

bool ModuleInstance::Open(double sampleRate, int nChannels, AAX_IAutomationDelegate* automation,
                          std::string& error) {
  if (nChannels < 1 || nChannels > kMaxChannels) {
    error = "the plug-in takes 1 or 2 channels, not " + std::to_string(nChannels);
    return false;
  }
  // The connection is fetched only on the first Open and reused on later ones.
  if (!mConnection && !(mConnection = ModuleConnection::Get(mPath, error))) return false;
  if (mConnection->RegisterResult() != AAX_SUCCESS) {
    error = "the module '" + mPath + "' did not describe itself (" +
            ModuleConnection::ResultText(mConnection->RegisterResult()) + ")";
    return false;
  }
  const ModuleComponent* component = mConnection->ComponentFor(nChannels);
  if (!component) {
    error = "the module has no component for " + std::to_string(nChannels) + " channels";
    return false;
  }
  // Deleting any earlier instance lets Open be called again; if a later step fails, the new
  // instance is kept until the next Open or destruction.
  delete mParams;
  mParams = mConnection->CreateInstance();
  if (!mParams) {
    error = "the module made no instance";
    return false;
  }
  // Set before Initialize so the instance reads this rate and format through the controller.
  mController.sampleRate = static_cast<float>(sampleRate);
  mController.stemFormat = AAX_StemFormatForChannelCount(nChannels);
  if (const AAX_Result r = mParams->Initialize(&mController, automation); r != AAX_SUCCESS) {
    error = "the instance refused to initialise (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  // Bound only after Initialize, because Bind asks the initialised instance to fill its private
  // data.
  mContext = std::make_unique<ModuleRenderContext>(*component);
  if (const AAX_Result r = mContext->Bind(*mParams); r != AAX_SUCCESS) {
    error = "the instance refused its render data (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  return true;
}

AAX_IParameter* ModuleInstance::HostParameter(int paramIdx) {
  return mParams ? mParams->GetParameterByID(ParamIdentifier(paramIdx).c_str()) : nullptr;
}

bool ModuleInstance::SetParamFromText(int paramIdx, const std::string& text, std::string& error) {
  AAX_IParameter* param = HostParameter(paramIdx);
  if (!param) {
    error = "the instance has no parameter " + ParamIdentifier(paramIdx);
    return false;
  }
  // As a host sends typed text: the parameter's own conversion, then the update.
  double normalized = 0.0;
  // The parameter turns the text into its normalised value itself, so units and formats are its
  // own.
  if (!param->GetNormalizedValueFromString(text.c_str(), &normalized)) {
    error = std::string(param->Name()) + " does not take '" + text + "'";
    return false;
  }
  const AAX_Result r = mParams->UpdateParameterNormalizedValue(param->Identifier(), normalized,
                                                               AAX_eUpdateSource_Unspecified);
  if (r != AAX_SUCCESS) {
    error =
        std::string(param->Name()) + " refused its value (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  return true;
}

double ModuleInstance::GetParamValue(int paramIdx) {
  AAX_IParameter* param = HostParameter(paramIdx);
  if (!param) return NAN;
  double d = 0.0;
  int32_t i = 0;
  AAX_CBoolean b = 0;
  // Tried as double, then int32, then bool; the first getter that succeeds gives the value, and
  // NaN means none did.
  if (param->GetValueAsDouble(&d)) return d;
  if (param->GetValueAsInt32(&i)) return i;
  if (param->GetValueAsBool(&b)) return b;
  return NAN;
}

void ModuleInstance::GetParamRange(int paramIdx, double& minValue, double& maxValue) {
  AAX_IParameter* param = HostParameter(paramIdx);
  minValue = param ? param->GetMinimumValue() : NAN;
  maxValue = param ? param->GetMaximumValue() : NAN;
}

void ModuleInstance::Render(const float* const* in, float* const* out, int nFrames) {
  // The context's signature takes mutable channel pointers, so the const is cast away only to pass
  // them on.
  if (mContext) mContext->Render(const_cast<float* const*>(in), out, nFrames);
}

bool ModuleInstance::GetState(std::vector<uint8_t>& bytes, std::string& error) {
  AAX_CTypeID id = 0;
  uint32_t size = 0;
  // Each step runs only if the previous one succeeded, so r holds the first failure.
  AAX_Result r = mParams->GetChunkIDFromIndex(kChunkIndex, &id);
  if (r == AAX_SUCCESS) r = mParams->GetChunkSize(id, &size);
  ChunkRecord record(size);
  if (r == AAX_SUCCESS) r = mParams->GetChunk(id, record.Get());
  const int32_t saved = record.Get()->fSize;
  // The instance's reported data size must fit the buffer sized from GetChunkSize; e.g. a size of
  // 40 with fSize 48 is refused, as is a negative fSize.
  if (r != AAX_SUCCESS || saved < 0 || static_cast<uint32_t>(saved) > size) {
    error = "the instance could not save its state (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  bytes = record.Data();
  return true;
}

AAX_Result ModuleInstance::SetChunkData(AAX_CTypeID chunkID, const std::vector<uint8_t>& bytes) {
  const ChunkRecord record = ChunkRecord::WithData(bytes, chunkID);
  return mParams->SetChunk(chunkID, record.Get());
}

bool ModuleInstance::SetState(const std::vector<uint8_t>& bytes, std::string& error) {
  AAX_CTypeID id = 0;
  AAX_Result r = mParams->GetChunkIDFromIndex(kChunkIndex, &id);
  if (r == AAX_SUCCESS) r = SetChunkData(id, bytes);
  if (r != AAX_SUCCESS) {
    error = "the instance refused the state (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  return true;
}

AAX_CTypeID ModuleInstance::ChunkID() const {
  AAX_CTypeID id = 0;
  // The result is ignored, so a failing call leaves 0.
  if (mParams) mParams->GetChunkIDFromIndex(kChunkIndex, &id);
  return id;
}

int32_t ModuleInstance::NumberOfChanges() const {
  // Starts at -1, which is also the value reported when there is no instance.
  int32_t n = -1;
  if (mParams) mParams->GetNumberOfChanges(&n);
  return n;
}

} // namespace hostkit
