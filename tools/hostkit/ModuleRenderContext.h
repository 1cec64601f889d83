#pragma once
// A render context built from a component's declared fields: one pointer slot per field, each
// pointing at data this host owns. Never allocates while rendering.

#include <cstdint>
#include <vector>

#include "AAX_IEffectParameters.h"
#include "AAX_RenderContext.h"
#include "ModuleDescription.h"

namespace hostkit {

class ModuleRenderContext {
public:
  explicit ModuleRenderContext(const ModuleComponent& component);

  /** Asks the instance to fill each private-data field (ResetFieldData). */
  AAX_Result Bind(const AAX_IEffectParameters& instance);
  /** One render call of `nFrames` frames through the component's process procedure. */
  void Render(float* const* inputs, float* const* outputs, int32_t nFrames);

private:
  struct Block {
    AAX_CFieldIndex field;
    bool privateData; // else a data-in packet, left zero
    std::vector<uint64_t> words;
    uint32_t bytes;
  };
  AAX_CProcessProc mProcessProc;
  std::vector<void*> mSlots;
  std::vector<Block> mBlocks;
  std::vector<AAX_CFieldIndex> mAudioIn, mAudioOut;
  int32_t mNumSamples = 0;
  AAX_CTimestamp mClock = 0; // samples rendered so far
};

} // namespace hostkit
