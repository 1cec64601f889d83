#pragma once
// The render context of a component, field by field: field index i is the i-th pointer. The
// description declares exactly these fields, and the render callback reads them.

#include <cstddef>
#include <cstdint>

#include "AAX_RenderContext.h"
#include "AAX_Types.h"

class AAX_CIPlugParameters;

/** The private-data field through which a render call reaches its instance. */
struct AAX_SIPlugPrivateData {
  AAX_CIPlugParameters* mParameters; // set by ResetFieldData; nullptr until then
};

/** Fields 8 to 22: room for additional MIDI nodes. */
constexpr int kAAXMaxAdditionalMIDINodes = 15;

struct AAX_SIPlugRenderInfo {
  float* const* mAudioInputs;                                           // 0
  float* const* mAudioOutputs;                                          // 1
  const int32_t* mNumSamples;                                           // 2: frames of this call
  const AAX_CTimestamp* mClock;                                         // 3
  int32_t* mMIDIInputPlaceholder;                                       // 4
  int32_t* mMIDIOutputPlaceholder;                                      // 5
  int32_t* mGlobalMIDIPlaceholder;                                      // 6
  AAX_IMIDINode* mTransportNode;                                        // 7
  int32_t* mAdditionalMIDINodePlaceholders[kAAXMaxAdditionalMIDINodes]; // 8 to 22
  AAX_SIPlugPrivateData* mPrivateData;                                  // 23
  int32_t* mMetersPlaceholder;                                          // 24
  const int64_t* mCurrentStateNum; // 25: state number (data-in port)
};

/** The field index of a member of AAX_SIPlugRenderInfo. */
#define AAX_FIELD_INDEX(member)                                                                    \
  static_cast<AAX_CFieldIndex>(offsetof(AAX_SIPlugRenderInfo, member) / sizeof(void*))

namespace aaxfield {
inline constexpr AAX_CFieldIndex kAudioIn = AAX_FIELD_INDEX(mAudioInputs);
inline constexpr AAX_CFieldIndex kAudioOut = AAX_FIELD_INDEX(mAudioOutputs);
inline constexpr AAX_CFieldIndex kBufferLength = AAX_FIELD_INDEX(mNumSamples);
inline constexpr AAX_CFieldIndex kClock = AAX_FIELD_INDEX(mClock);
inline constexpr AAX_CFieldIndex kMIDIInput = AAX_FIELD_INDEX(mMIDIInputPlaceholder);
inline constexpr AAX_CFieldIndex kMIDIOutput = AAX_FIELD_INDEX(mMIDIOutputPlaceholder);
inline constexpr AAX_CFieldIndex kGlobalMIDI = AAX_FIELD_INDEX(mGlobalMIDIPlaceholder);
inline constexpr AAX_CFieldIndex kTransport = AAX_FIELD_INDEX(mTransportNode);
inline constexpr AAX_CFieldIndex kFirstAdditionalMIDINode =
    AAX_FIELD_INDEX(mAdditionalMIDINodePlaceholders);
inline constexpr AAX_CFieldIndex kPrivateData = AAX_FIELD_INDEX(mPrivateData);
inline constexpr AAX_CFieldIndex kMeters = AAX_FIELD_INDEX(mMetersPlaceholder);
inline constexpr AAX_CFieldIndex kCurrentStateNum = AAX_FIELD_INDEX(mCurrentStateNum);
} // namespace aaxfield

static_assert(aaxfield::kAudioIn == 0 && aaxfield::kAudioOut == 1 && aaxfield::kBufferLength == 2 &&
              aaxfield::kClock == 3);
static_assert(aaxfield::kMIDIInput == 4 && aaxfield::kMIDIOutput == 5 &&
              aaxfield::kGlobalMIDI == 6 && aaxfield::kTransport == 7);
static_assert(aaxfield::kFirstAdditionalMIDINode == 8 && aaxfield::kPrivateData == 23 &&
              aaxfield::kMeters == 24 && aaxfield::kCurrentStateNum == 25);
static_assert(sizeof(AAX_SIPlugPrivateData) == 8);
