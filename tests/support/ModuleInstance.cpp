/*
 * Drives one module instance the way a host does. The constructor takes the registered create
 * procedure and the component for the channel count, initialises the instance against the member
 * controller, and then binds a render context. Each render call goes through that component's
 * process procedure. The chunk helpers use the instance's first chunk ID and read its data as
 * consecutive little-endian doubles, the layout ChunkBytes builds.
 */
#include "ModuleInstance.h"

#include <bit>
#include <stdexcept>

#include "ChunkRecord.h"

ModuleInstance::ModuleInstance(const ModuleLoader& module, int nChannels, float sampleRate,
                               AAX_IAutomationDelegate* automation)
    : controller(sampleRate, AAX_StemFormatForChannelCount(nChannels)) {
  const AAX_CCreateEffectParametersProc create = module.CreateEffectParametersProc();
  // Construction ends here, before Initialize or any context exists, when there is no create
  // procedure or when that procedure returns null.
  if (!create || !(mParams = create())) throw std::runtime_error("the module made no instance");
  const RecordingComponentDescriptor& component = module.Component(nChannels);
  mProcessProc = component.processProc;
  // The result is stored, not checked, so a test can build an instance whose Initialize fails and
  // then inspect the code.
  initializeResult = mParams->Initialize(&controller, automation);
  mContext = std::make_unique<RenderContextBuilder>(component);
  mContext->Bind(*mParams);
}

ModuleInstance::~ModuleInstance() {
  delete mParams;
}

AAX_Result ModuleInstance::Set(const char* identifier, double normalized) {
  return mParams->UpdateParameterNormalizedValue(identifier, normalized,
                                                 AAX_eUpdateSource_Unspecified);
}

void ModuleInstance::Render(float* const* inputs, float* const* outputs, int32_t nFrames) {
  mContext->Render(mProcessProc, inputs, outputs, nFrames);
}

AAX_CTypeID ModuleInstance::OwnChunkID() const {
  AAX_CTypeID id = 0;
  // The answer is 0 if the call leaves the ID unwritten.
  mParams->GetChunkIDFromIndex(0, &id);
  return id;
}

std::vector<uint8_t> ModuleInstance::ChunkData() const {
  uint32_t size = 0;
  if (mParams->GetChunkSize(OwnChunkID(), &size) != AAX_SUCCESS)
    throw std::runtime_error("GetChunkSize failed");
  ChunkRecord record(size);
  if (mParams->GetChunk(OwnChunkID(), record.Get()) != AAX_SUCCESS)
    throw std::runtime_error("GetChunk failed");
  return record.Data();
}

AAX_Result ModuleInstance::RestoreChunk(const std::vector<uint8_t>& data, AAX_CTypeID chunkID) {
  const AAX_CTypeID id = chunkID ? chunkID : OwnChunkID();
  const ChunkRecord record = ChunkRecord::WithData(data, id);
  return mParams->SetChunk(id, record.Get());
}

double ModuleInstance::PlainValue(int paramIdx) const {
  const std::vector<uint8_t> data = ChunkData();
  uint64_t bits = 0;
  // For parameter 2 this reads bytes 16 to 23, with byte 16 as the lowest; at() throws
  // std::out_of_range if the chunk is shorter.
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(data.at(static_cast<size_t>(8 * paramIdx + i))) << (8 * i);
  return std::bit_cast<double>(bits);
}

int32_t ModuleInstance::NumberOfChanges() const {
  // The answer stays -1 if the instance does not write the count.
  int32_t n = -1;
  mParams->GetNumberOfChanges(&n);
  return n;
}

// Two values give 16 bytes, and PlainValue(1) on those bytes reads back the second value.
std::vector<uint8_t> ChunkBytes(const std::vector<double>& values) {
  std::vector<uint8_t> bytes;
  for (double v : values) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
      bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}
