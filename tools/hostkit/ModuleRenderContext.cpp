/*
 * Builds a render context, the array of per-field pointers a process procedure reads, from a
 * component's declared fields, then calls that procedure one block at a time. Private-data and
 * data-in fields get zeroed storage owned here, while buffer length and clock point at members.
 * Audio fields are pointed at the caller's channel arrays on each Render.
 */
#include "ModuleRenderContext.h"

#include <algorithm>

namespace hostkit {

ModuleRenderContext::ModuleRenderContext(const ModuleComponent& component)
    : mProcessProc(component.processProc) {
  AAX_CFieldIndex maxField = 0;
  for (const ModuleField& field : component.fields)
    maxField = std::max(maxField, field.index);
  // One slot per index up to the highest declared; e.g. fields 0 and 3 give four slots, with slots
  // 1 and 2 staying null.
  mSlots.assign(static_cast<size_t>(maxField) + 1, nullptr);
  mBlocks.reserve(component.fields.size()); // the slots point into the blocks

  for (const ModuleField& field : component.fields) {
    if (field.index < 0) continue;
    void*& slot = mSlots[static_cast<size_t>(field.index)];
    switch (field.kind) {
    case ModuleField::Kind::PrivateData:
    case ModuleField::Kind::DataInPort: {
      const uint32_t bytes = static_cast<uint32_t>(std::max(field.size, 0));
      mBlocks.push_back({field.index, field.kind == ModuleField::Kind::PrivateData,
                         std::vector<uint64_t>(bytes / 8 + 1, 0), bytes});
      slot = mBlocks.back().words.data();
      break;
    }
    case ModuleField::Kind::MIDINode:
      break; // this host has no transport or MIDI to give
    case ModuleField::Kind::BufferLength:
      slot = &mNumSamples;
      break;
    case ModuleField::Kind::Clock:
      slot = &mClock;
      break;
    case ModuleField::Kind::AudioIn:
      mAudioIn.push_back(field.index);
      break;
    case ModuleField::Kind::AudioOut:
      mAudioOut.push_back(field.index);
      break;
    }
  }
}

AAX_Result ModuleRenderContext::Bind(const AAX_IEffectParameters& instance) {
  for (Block& block : mBlocks)
    if (block.privateData)
      if (const AAX_Result r =
              instance.ResetFieldData(block.field, block.words.data(), block.bytes);
          r != AAX_SUCCESS)
        return r;
  return AAX_SUCCESS;
}

void ModuleRenderContext::Render(float* const* inputs, float* const* outputs, int32_t nFrames) {
  if (!mProcessProc) return;
  // Audio slots are refilled on every call, since the caller's buffers can change between calls.
  for (AAX_CFieldIndex field : mAudioIn)
    mSlots[static_cast<size_t>(field)] = const_cast<float**>(inputs);
  for (AAX_CFieldIndex field : mAudioOut)
    mSlots[static_cast<size_t>(field)] = const_cast<float**>(outputs);
  mNumSamples = nFrames;
  // A single instance, so the procedure gets a one-element range of contexts.
  void* const contexts[] = {mSlots.data()};
  mProcessProc(contexts, contexts + 1);
  // Advanced after the call, so each block sees the count of samples rendered before it.
  mClock += nFrames;
}

} // namespace hostkit
