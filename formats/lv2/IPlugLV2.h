#pragma once
// The plug-in class bound to LV2: control ports applied to the parameters at the start of each
// run, the host's float buffers rendered through the double-precision processor, and the
// parameter values saved and restored as one state chunk.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"
#include "PlugIdentity.h"
#include "inline/LV2InlineDisplayAPI.h"

namespace velmlv2 {
class InlineDisplay;
}

namespace iplug {

class IPlugLV2 : public IPlugAPIBase, public IPlugProcessor {
public:
  IPlugLV2(const InstanceInfo& info, const Config& config);
  ~IPlugLV2() override;

  /**
   * Takes the host's sample rate, the variant's channels and the features (urid:map and the
   * largest block length, both optional; `features` may be null). False for an unusable rate.
   */
  bool Instantiate(double sampleRate, const plugid::Variant& variant,
                   const LV2_Feature* const* features);

  // --- Audio (the host's audio thread; never allocate, never lock) ---

  void ConnectPort(uint32_t port, void* data);
  /** Clears the processing state for a new stream. */
  void Activate();
  /**
   * Applies the control ports that changed, then renders nFrames of the audio ports, in slices
   * of the processor's buffers. Never resets on a longer block; buffers may be in place.
   */
  void Run(uint32_t nFrames);

  // --- Saved state ---

  /** Stores the state chunk under the chunk key. Any thread, also during Run: only reads. */
  LV2_State_Status SaveState(LV2_State_Store_Function store, LV2_State_Handle handle);
  /** Restores a stored chunk leniently (short, long or out-of-range data). Not during Run. */
  LV2_State_Status RestoreState(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  // --- Inline display (a mixer-strip host's GUI thread) ---

  /** The picture of the response at the current settings; see InlineDisplay. */
  velmlv2::LV2InlineDisplayImage* RenderInlineDisplay(uint32_t maxWidth, uint32_t maxHeight);

private:
  /**
   * Sets the parameter from a port that moved since the last block and differs from it; after a
   * restore, from every connected port that differs from its parameter at float precision.
   */
  void ApplyControlPorts();

  struct URIDs {
    LV2_URID chunkKey = 0;
    LV2_URID atomChunk = 0;
  };

  int mNChannels = 0;
  const plugid::Variant* mVariant = nullptr;
  std::vector<const float*> mControlPorts;
  std::vector<float> mLastPortValues; // per control port, as seen by the last run; NaN at first
  std::atomic<bool> mRestored{false}; // a restore happened since the last run
  const float* mAudioIn[kNumChannelRecords] = {};
  float* mAudioOut[kNumChannelRecords] = {};
  URIDs mURIDs;
  // Last member: destroyed first, so its thread stops while the parameters it reads exist.
  std::unique_ptr<velmlv2::InlineDisplay> mInlineDisplay;
};

} // namespace iplug
