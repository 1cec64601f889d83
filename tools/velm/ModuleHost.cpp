/*
 * Implements PluginHost over a loaded module. Open checks the channel count, obtains the
 * connection, picks the component for that count and creates an instance. It initialises the
 * instance with a ModuleController that carries the rate and stem format, then binds a render
 * context to it. Parameters are found by identifier (index + 1), converted from text by the
 * parameter itself and set by normalized value. State travels as the chunk at index 0, copied
 * through zeroed, 8-byte aligned storage sized for the chunk header plus data.
 */
#include "ModuleHost.h"

#include <cmath>
#include <cstring>

#include "AAX_SPlugInChunk.h"

namespace velmtool {

namespace {

constexpr int kMaxChannels = 2;
// The instance's one chunk.
constexpr int32_t kChunkIndex = 0;
// The host-side identifier of plug-in parameter i is i + 1.
std::string ParamID(int paramIdx) {
  return std::to_string(paramIdx + 1);
}

/** Storage for a chunk record of `dataBytes` data bytes, 8-byte aligned. */
std::vector<uint64_t> ChunkStorage(size_t dataBytes) {
  // Rounds down to whole 64-bit words and adds one spare word, so the storage always covers header
  // plus data. For example, a header of H bytes and 40 data bytes gives (H + 40) / 8 + 1 words.
  // The vector zero-fills, so unused fields start at 0.
  return std::vector<uint64_t>((AAX_CHUNK_HEADER_SIZE + dataBytes) / 8 + 1, 0);
}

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
  // The output format reports the same value as the input format.
  return GetInputStemFormat(format);
}

ModuleHost::ModuleHost(const std::string& modulePath)
    : mPath(modulePath.empty() ? DefaultModulePath() : modulePath) {}

ModuleHost::~ModuleHost() {
  // The host owns the raw instance pointer. It is deleted here and also in Open before a new
  // instance is created.
  delete mParams;
}

bool ModuleHost::Open(double sampleRate, int nChannels, std::string& error) {
  return Open(sampleRate, nChannels, nullptr, error);
}

bool ModuleHost::Open(double sampleRate, int nChannels, AAX_IAutomationDelegate* automation,
                      std::string& error) {
  if (nChannels < 1 || nChannels > kMaxChannels) {
    error = "the plug-in takes 1 or 2 channels, not " + std::to_string(nChannels);
    return false;
  }
  // The connection is obtained only on the first Open and kept for later ones.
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
  // A later Open replaces the earlier instance.
  delete mParams;
  mParams = mConnection->CreateInstance();
  if (!mParams) {
    error = "the module made no instance";
    return false;
  }
  // The controller values are set before Initialize receives the controller, so they already hold
  // this rate and format.
  mController.sampleRate = static_cast<float>(sampleRate);
  mController.stemFormat = AAX_StemFormatForChannelCount(nChannels);
  if (const AAX_Result r = mParams->Initialize(&mController, automation); r != AAX_SUCCESS) {
    error = "the instance refused to initialise (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  mContext = std::make_unique<ModuleRenderContext>(*component);
  if (const AAX_Result r = mContext->Bind(*mParams); r != AAX_SUCCESS) {
    error = "the instance refused its render data (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  return true;
}

AAX_IParameter* ModuleHost::HostParameter(int paramIdx) {
  // Before a successful Open there is no instance, so every parameter lookup gives nullptr.
  return mParams ? mParams->GetParameterByID(ParamID(paramIdx).c_str()) : nullptr;
}

bool ModuleHost::SetParamFromText(int paramIdx, const std::string& text, std::string& error) {
  AAX_IParameter* param = HostParameter(paramIdx);
  if (!param) {
    error = "the instance has no parameter " + ParamID(paramIdx);
    return false;
  }
  // As a host sends typed text: the parameter's own conversion, then the update.
  double normalized = 0.0;
  // The parameter itself turns the text into a normalized value, which is then sent through the
  // instance as a host update.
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

double ModuleHost::GetParamValue(int paramIdx) {
  AAX_IParameter* param = HostParameter(paramIdx);
  // A parameter that cannot be found reads as NaN.
  if (!param) return NAN;
  double d = 0.0;
  int32_t i = 0;
  AAX_CBoolean b = 0;
  // Tries the double, int and bool forms in turn and returns the first one the parameter supports.
  if (param->GetValueAsDouble(&d)) return d;
  if (param->GetValueAsInt32(&i)) return i;
  if (param->GetValueAsBool(&b)) return b;
  return NAN;
}

void ModuleHost::GetParamRange(int paramIdx, double& minValue, double& maxValue) {
  AAX_IParameter* param = HostParameter(paramIdx);
  minValue = param ? param->GetMinimumValue() : NAN;
  maxValue = param ? param->GetMaximumValue() : NAN;
}

void ModuleHost::Render(const float* const* in, float* const* out, int nFrames) {
  // The const_cast only matches the render context's non-const input parameter. Render does
  // nothing before Open.
  if (mContext) mContext->Render(const_cast<float* const*>(in), out, nFrames);
}

bool ModuleHost::GetState(std::vector<uint8_t>& bytes, std::string& error) {
  AAX_CTypeID id = 0;
  uint32_t size = 0;
  // Each step runs only if the one before succeeded. A failed query leaves size at 0, so the
  // storage is still allocated for the check below.
  AAX_Result r = mParams->GetChunkIDFromIndex(kChunkIndex, &id);
  if (r == AAX_SUCCESS) r = mParams->GetChunkSize(id, &size);
  std::vector<uint64_t> storage = ChunkStorage(size);
  auto* record = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  if (r == AAX_SUCCESS) r = mParams->GetChunk(id, record);
  // A negative reported size, or one larger than the space allocated, is refused, so the copy
  // below stays inside the storage.
  if (r != AAX_SUCCESS || record->fSize < 0 || static_cast<uint32_t>(record->fSize) > size) {
    error = "the instance could not save its state (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  bytes.assign(record->fData, record->fData + record->fSize);
  return true;
}

AAX_Result ModuleHost::SetChunkData(AAX_CTypeID chunkID, const std::vector<uint8_t>& bytes) {
  std::vector<uint64_t> storage = ChunkStorage(bytes.size());
  auto* record = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  record->fSize = static_cast<int32_t>(bytes.size());
  record->fChunkID = chunkID;
  // The copy is skipped for empty data, whose data() may be null; fSize is then 0.
  if (!bytes.empty()) std::memcpy(record->fData, bytes.data(), bytes.size());
  return mParams->SetChunk(chunkID, record);
}

bool ModuleHost::SetState(const std::vector<uint8_t>& bytes, std::string& error) {
  AAX_CTypeID id = 0;
  AAX_Result r = mParams->GetChunkIDFromIndex(kChunkIndex, &id);
  // The restore uses the chunk id the instance reports for index 0, so the bytes carry no id of
  // their own.
  if (r == AAX_SUCCESS) r = SetChunkData(id, bytes);
  if (r != AAX_SUCCESS) {
    error = "the instance refused the state (" + ModuleConnection::ResultText(r) + ")";
    return false;
  }
  return true;
}

std::unique_ptr<PluginHost> MakePluginHost(const std::string& modulePath) {
  return std::make_unique<ModuleHost>(modulePath);
}

} // namespace velmtool
