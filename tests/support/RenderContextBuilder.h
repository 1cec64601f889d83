#pragma once
// A render context built the way a host builds it: one pointer slot per field the component
// declared, each pointing at host-owned data of the declared kind.

#include <cstdint>
#include <vector>

#include "AAX_IEffectParameters.h"
#include "AAX_RenderContext.h"
#include "RecordingDescription.h"

/** A host transport with fixed values. */
class FixedTransport final : public AAX_ITransport, public AAX_IMIDINode {
public:
  AAX_Result GetCurrentTempo(double* bpm) const override {
    *bpm = tempo;
    return AAX_SUCCESS;
  }
  AAX_Result IsTransportPlaying(AAX_CBoolean* isPlaying) const override {
    *isPlaying = playing;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentNativeSampleLocation(int64_t* location) const override {
    *location = samplePos;
    return AAX_SUCCESS;
  }
  AAX_ITransport* GetTransport() override { return this; }

  double tempo = 97.0;
  AAX_CBoolean playing = 1;
  int64_t samplePos = 4800;
};

class RenderContextBuilder {
public:
  explicit RenderContextBuilder(const RecordingComponentDescriptor& component);

  /** Asks the instance to fill every private-data field (ResetFieldData). */
  AAX_Result Bind(const AAX_IEffectParameters& instance);
  /** One render call of this context through `processProc`. */
  void Render(AAX_CProcessProc processProc, float* const* inputs, float* const* outputs,
              int32_t nFrames);

  void* const* Slots() const { return mSlots.data(); }
  FixedTransport transport;

private:
  struct Block {
    AAX_CFieldIndex field;
    bool privateData;            // else a data-in packet
    std::vector<uint64_t> words; // 8-byte aligned storage
    uint32_t bytes;
  };
  std::vector<void*> mSlots;
  std::vector<Block> mBlocks;
  std::vector<AAX_CFieldIndex> mAudioInFields, mAudioOutFields;
  int32_t mNumSamples = 0;
  AAX_CTimestamp mClock = 0;
};
