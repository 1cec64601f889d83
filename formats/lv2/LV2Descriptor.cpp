// The DSP binary's one export, lv2_descriptor: a plug-in per variant of the plug-in's identity,
// each served by IPlugLV2 instances made by the plug-in's MakePlug. Nothing thrown crosses into
// the host.

#include <array>
#include <cstring>
#include <new>
#include <utility>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "inline/LV2InlineDisplayAPI.h"

namespace {

using iplug::IPlugLV2;

// The handle was handed out as an IPlugAPI pointer, so it is cast back to that type before the
// downcast; IPlugAPI names IPlugLV2 in this build.
IPlugLV2* Plug(LV2_Handle instance) {
  return static_cast<IPlugLV2*>(static_cast<iplug::IPlugAPI*>(instance));
}

// Matches the descriptor's URI against each variant by string compare; a null descriptor, a null
// URI or an unknown URI yields null.
const plugid::Variant* VariantOf(const LV2_Descriptor* descriptor) {
  if (!descriptor || !descriptor->URI) return nullptr;
  for (const plugid::Variant& variant : plugid::kVariants)
    if (std::strcmp(variant.lv2URI, descriptor->URI) == 0) return &variant;
  return nullptr;
}

LV2_Handle Instantiate(const LV2_Descriptor* descriptor, double sampleRate, const char*,
                       const LV2_Feature* const* features) {
  const plugid::Variant* variant = VariantOf(descriptor);
  if (!variant) return nullptr;
  try {
    iplug::IPlugAPI* plug = MakePlug(iplug::InstanceInfo{});
    // A plug that refuses the sample rate, one not finite or not positive, is deleted here;
    // deleting a null plug does nothing.
    if (plug && plug->Instantiate(sampleRate, *variant, features)) return plug;
    delete plug;
  } catch (...) {
    // Out of memory while constructing: the host gets no instance.
  }
  return nullptr;
}

void ConnectPort(LV2_Handle instance, uint32_t port, void* data) {
  Plug(instance)->ConnectPort(port, data);
}

void Activate(LV2_Handle instance) {
  Plug(instance)->Activate();
}

void Run(LV2_Handle instance, uint32_t nFrames) {
  Plug(instance)->Run(nFrames);
}

// Nothing to stop here, since Activate resets the processing state on the next start.
void Deactivate(LV2_Handle) {}

void Cleanup(LV2_Handle instance) {
  // Deleted through the same IPlugAPI type that Instantiate returned; IPlugLV2's destructor is
  // virtual.
  delete static_cast<iplug::IPlugAPI*>(instance);
}

// The state flags and features are ignored, and any exception becomes LV2_STATE_ERR_UNKNOWN so
// nothing unwinds into the host.
LV2_State_Status Save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      uint32_t, const LV2_Feature* const*) {
  try {
    return Plug(instance)->SaveState(store, handle);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

LV2_State_Status Restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) {
  try {
    return Plug(instance)->RestoreState(retrieve, handle);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

// The field order follows LV2_State_Interface: save, then restore.
const LV2_State_Interface kStateInterface = {Save, Restore};

velmlv2::LV2InlineDisplayImage* RenderInline(LV2_Handle instance, uint32_t maxWidth,
                                             uint32_t maxHeight) {
  try {
    return Plug(instance)->RenderInlineDisplay(maxWidth, maxHeight);
  } catch (...) {
    return nullptr;
  }
}

const velmlv2::LV2InlineDisplayInterface kInlineDisplayInterface = {RenderInline};

// Only the state and inline-display interfaces are answered; both are static, so the pointers stay
// valid while the binary is loaded.
const void* ExtensionData(const char* uri) {
  if (!uri) return nullptr;
  if (std::strcmp(uri, LV2_STATE__interface) == 0) return &kStateInterface;
  if (std::strcmp(uri, velmlv2::kInlineDisplayInterfaceURI) == 0) return &kInlineDisplayInterface;
  return nullptr;
}

// The pack expands to one descriptor per index, so kNumVariants of 2 gives entries for variants 0
// and 1; all of them share the same functions, which tell variants apart only through VariantOf at
// instantiation.
template <size_t... I>
constexpr std::array<LV2_Descriptor, sizeof...(I)> MakeDescriptors(std::index_sequence<I...>) {
  return {{{plugid::kVariants[I].lv2URI, Instantiate, ConnectPort, Activate, Run, Deactivate,
            Cleanup, ExtensionData}...}};
}

/** One descriptor per variant, in the variants' order. */
constexpr auto kDescriptors = MakeDescriptors(std::make_index_sequence<plugid::kNumVariants>{});

} // namespace

// Past the last descriptor it returns null, which ends the host's enumeration.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index < kDescriptors.size() ? &kDescriptors[index] : nullptr;
}
