/*
 * Builds a host-style render context from a recorded component description. The constructor sizes
 * a slot array by the highest field index and points each slot at storage of its declared kind.
 * Bind has the instance fill the private-data blocks, and Render sets the audio buffers and frame
 * count for one call. Audio slots are filled only at Render, and slots of other kinds stay null.
 */
#include "RenderContextBuilder.h"

#include <algorithm>

RenderContextBuilder::RenderContextBuilder(const RecordingComponentDescriptor& component) {
  AAX_CFieldIndex maxField = 0;
  for (const RecordedField& field : component.fields)
    maxField = std::max(maxField, field.index);
  // The slot count is the highest index plus one, so indices need not be dense: fields 0 and 5
  // give six slots, four of them null.
  mSlots.assign(static_cast<size_t>(maxField) + 1, nullptr);
  mBlocks.reserve(component.fields.size()); // slots point into the blocks: no reallocation

  for (const RecordedField& field : component.fields) {
    void*& slot = mSlots[static_cast<size_t>(field.index)];
    if (field.kind == "private" || field.kind == "dataIn") {
      const uint32_t bytes = static_cast<uint32_t>(field.size);
      mBlocks.push_back({field.index, field.kind == "private",
                         std::vector<uint64_t>((bytes + 7) / 8 + 1, 0), bytes});
      slot = mBlocks.back().words.data();
    } else if (field.kind == "midi") {
      slot = static_cast<AAX_IMIDINode*>(&transport);
    } else if (field.kind == "bufferLength") {
      slot = &mNumSamples;
    } else if (field.kind == "clock") {
      slot = &mClock;
    } else if (field.kind == "audioIn") {
      mAudioInFields.push_back(field.index);
    } else if (field.kind == "audioOut") {
      mAudioOutFields.push_back(field.index);
    }
  }
}

AAX_Result RenderContextBuilder::Bind(const AAX_IEffectParameters& instance) {
  AAX_Result result = AAX_SUCCESS;
  for (Block& block : mBlocks)
    if (block.privateData) {
      const AAX_Result r = instance.ResetFieldData(block.field, block.words.data(), block.bytes);
      // Keeps the first failure but still resets the remaining private blocks.
      if (result == AAX_SUCCESS) result = r;
    }
  return result;
}

void RenderContextBuilder::Render(AAX_CProcessProc processProc, float* const* inputs,
                                  float* const* outputs, int32_t nFrames) {
  for (AAX_CFieldIndex field : mAudioInFields)
    mSlots[static_cast<size_t>(field)] = const_cast<float**>(inputs);
  for (AAX_CFieldIndex field : mAudioOutFields)
    mSlots[static_cast<size_t>(field)] = const_cast<float**>(outputs);
  mNumSamples = nFrames;
  void* const contexts[] = {mSlots.data()};
  // The process proc gets a one-element context range, passed as begin and end pointers.
  processProc(contexts, contexts + 1);
  // The clock advances after the call, so the first render sees 0 and the second sees nFrames.
  mClock += nFrames;
}
