#include "IPlugLV2.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include "IByteChunk.h"
#include "LV2ResponseDisplay.h"

namespace iplug {

namespace {

const void* FindFeature(const LV2_Feature* const* features, const char* uri) {
  if (!features) return nullptr;
  for (const LV2_Feature* const* f = features; *f; ++f)
    if ((*f)->URI && std::string_view((*f)->URI) == uri) return (*f)->data;
  return nullptr;
}

/** The host's largest block length from its options, or 0 when it gives none. */
int MaxBlockLength(const LV2_Options_Option* options, LV2_URID_Map* map) {
  if (!options || !map) return 0;
  const LV2_URID key = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID atomInt = map->map(map->handle, LV2_ATOM__Int);
  for (const LV2_Options_Option* o = options; o->key || o->value; ++o)
    if (o->key == key && o->type == atomInt && o->size == sizeof(int32_t) && o->value)
      return std::max(0, *static_cast<const int32_t*>(o->value));
  return 0;
}

} // namespace

IPlugLV2::IPlugLV2(const InstanceInfo&, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config),
      mControlPorts(static_cast<size_t>(config.nParams), nullptr),
      mLastPortValues(static_cast<size_t>(config.nParams),
                      std::numeric_limits<float>::quiet_NaN()) {}

IPlugLV2::~IPlugLV2() = default;

bool IPlugLV2::Instantiate(double sampleRate, const plugid::Variant& variant,
                           const LV2_Feature* const* features) {
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0) return false;
  SetSampleRate(sampleRate);
  mVariant = &variant;
  mNChannels = std::clamp(variant.nChannels, 0, kNumChannelRecords);

  auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(FindFeature(features, LV2_URID__map)));
  if (map && map->map) {
    mURIDs.chunkKey = map->map(map->handle, plugid::kLV2StateChunkURI);
    mURIDs.atomChunk = map->map(map->handle, LV2_ATOM__Chunk);
    const auto* options =
        static_cast<const LV2_Options_Option*>(FindFeature(features, LV2_OPTIONS__options));
    if (const int maxBlock = MaxBlockLength(options, map); maxBlock > 0) SetBlockSize(maxBlock);
  }
  OnReset();
  mInlineDisplay = velmlv2::MakeResponseDisplay(
      *this, static_cast<const velmlv2::LV2InlineDisplayQueue*>(
                 FindFeature(features, velmlv2::kInlineDisplayQueueDrawURI)));
  return true;
}

void IPlugLV2::ConnectPort(uint32_t port, void* data) {
  if (port < mControlPorts.size()) {
    mControlPorts[port] = static_cast<const float*>(data);
    return;
  }
  const uint32_t audio = port - static_cast<uint32_t>(mControlPorts.size());
  if (!mVariant || audio >= mVariant->lv2AudioPorts.size()) return;
  const plugid::LV2AudioPort& spec = mVariant->lv2AudioPorts[audio];
  if (spec.input)
    mAudioIn[spec.channel] = static_cast<const float*>(data);
  else
    mAudioOut[spec.channel] = static_cast<float*>(data);
}

void IPlugLV2::Activate() {
  OnReset();
}

void IPlugLV2::ApplyControlPorts() {
  // The ports are what the host shows and automates: after a restore each one is compared with
  // its parameter again, moved or not (a host may hand a port's new value over only in its next
  // cycle, after a session saved the old one).
  // A plain load first: the exchange (a locked instruction) only after a restore.
  if (mRestored.load(std::memory_order_relaxed) &&
      mRestored.exchange(false, std::memory_order_acquire))
    std::fill(mLastPortValues.begin(), mLastPortValues.end(),
              std::numeric_limits<float>::quiet_NaN());
  for (size_t i = 0; i < mControlPorts.size(); ++i) {
    if (!mControlPorts[i]) continue;
    const float value = *mControlPorts[i];
    // Unmoved first: the common case, and a NaN never compares equal.
    if (value == mLastPortValues[i] || !std::isfinite(value)) continue;
    mLastPortValues[i] = value;
    // A restored double that the port shows rounded to a float stays as it is.
    IParam* param = GetParam(static_cast<int>(i));
    if (static_cast<float>(param->Value()) == value) continue;
    param->Set(value);
    OnParamChange(static_cast<int>(i));
    if (mInlineDisplay) mInlineDisplay->Invalidate();
  }
}

void IPlugLV2::Run(uint32_t nFrames) {
  ApplyControlPorts();
  const int n = static_cast<int>(std::min<uint32_t>(nFrames, INT_MAX));
  ProcessFloatBlock(mAudioIn, mAudioOut, mNChannels, mNChannels, n, false, ELongerBlock::kKeep);
}

LV2_State_Status IPlugLV2::SaveState(LV2_State_Store_Function store, LV2_State_Handle handle) {
  if (!store) return LV2_STATE_ERR_UNKNOWN;
  if (!mURIDs.chunkKey) return LV2_STATE_ERR_NO_FEATURE;
  IByteChunk chunk;
  if (!SerializeState(chunk)) return LV2_STATE_ERR_UNKNOWN;
  return store(handle, mURIDs.chunkKey, chunk.GetData(), static_cast<size_t>(chunk.Size()),
               mURIDs.atomChunk, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status IPlugLV2::RestoreState(LV2_State_Retrieve_Function retrieve,
                                        LV2_State_Handle handle) {
  if (!retrieve) return LV2_STATE_ERR_UNKNOWN;
  if (!mURIDs.chunkKey) return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0, flags = 0;
  const void* data = retrieve(handle, mURIDs.chunkKey, &size, &type, &flags);
  if (!data) return LV2_STATE_ERR_NO_PROPERTY;
  if (type != mURIDs.atomChunk) return LV2_STATE_ERR_BAD_TYPE;
  IByteChunk bytes;
  if (size > static_cast<size_t>(INT_MAX) || !bytes.PutBytes(data, static_cast<int>(size)))
    return LV2_STATE_ERR_UNKNOWN; // too large to copy: nothing changes
  // Missing or extra bytes are not reported; non-finite values leave their parameter alone.
  UnserializeState(bytes, 0);
  mRestored.store(true, std::memory_order_release);
  if (mInlineDisplay) mInlineDisplay->Invalidate();
  return LV2_STATE_SUCCESS;
}

velmlv2::LV2InlineDisplayImage* IPlugLV2::RenderInlineDisplay(uint32_t maxWidth,
                                                              uint32_t maxHeight) {
  return mInlineDisplay ? mInlineDisplay->Render(maxWidth, maxHeight) : nullptr;
}

} // namespace iplug
