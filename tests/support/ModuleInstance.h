#pragma once
// One instance of the loaded module, driven as a host drives it: created by create procedure 0,
// initialised with a controller (and optionally an automation delegate), its private data
// fetched into a render context, then rendered through the registered process procedure.

#include <cstdint>
#include <memory>
#include <vector>

#include "AAX_IEffectParameters.h"
#include "ModuleLoader.h"
#include "RecordingController.h"
#include "RenderContextBuilder.h"

class ModuleInstance {
public:
  ModuleInstance(const ModuleLoader& module, int nChannels, float sampleRate,
                 AAX_IAutomationDelegate* automation = nullptr);
  ~ModuleInstance();
  ModuleInstance(const ModuleInstance&) = delete;
  ModuleInstance& operator=(const ModuleInstance&) = delete;

  AAX_IEffectParameters& Params() { return *mParams; }
  AAX_IEffectParameters* operator->() { return mParams; }

  /** The host sets a parameter (UpdateParameterNormalizedValue). */
  AAX_Result Set(const char* identifier, double normalized);
  /** One render call of `nFrames` frames, one pointer per channel. */
  void Render(float* const* inputs, float* const* outputs, int32_t nFrames);

  /** The data bytes of GetChunk. */
  std::vector<uint8_t> ChunkData() const;
  /** SetChunk with these data bytes under `chunkID` (default: the instance's own). */
  AAX_Result RestoreChunk(const std::vector<uint8_t>& data, AAX_CTypeID chunkID = 0);
  /** Parameter `paramIdx`'s plain value, as the chunk carries it. */
  double PlainValue(int paramIdx) const;
  AAX_CTypeID OwnChunkID() const;
  int32_t NumberOfChanges() const;

  RecordingController controller;
  AAX_Result initializeResult = AAX_ERROR_NULL_OBJECT;

private:
  AAX_IEffectParameters* mParams = nullptr;
  AAX_CProcessProc mProcessProc = nullptr;
  std::unique_ptr<RenderContextBuilder> mContext;
};

/** A chunk's five plain values as little-endian doubles. */
std::vector<uint8_t> ChunkBytes(const std::vector<double>& values);
