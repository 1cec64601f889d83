// The render callback: the host's float buffers through the double-precision processor.
// Audio thread: never allocates, never locks, never throws.

#include <algorithm>

#include "IPlugAAX.h"

void AAX_CIPlugParameters::StaticRenderAudio(void* const instancesBegin[],
                                             const void* instancesEnd) {
  if (!instancesBegin) return;
  const auto* end = static_cast<void* const*>(instancesEnd);
  for (void* const* context = instancesBegin; context < end; ++context) {
    auto* renderInfo = static_cast<AAX_SIPlugRenderInfo*>(*context);
    // Until the host has asked for the private data, the context does not know its instance.
    if (!renderInfo || !renderInfo->mPrivateData || !renderInfo->mPrivateData->mParameters)
      continue;
    renderInfo->mPrivateData->mParameters->RenderAudio(renderInfo);
  }
}

namespace iplug {

namespace {

// Channels of a stem format that the processor can take: 0 to its two channel records.
int UsableChannels(AAX_EStemFormat stemFormat) {
  return std::clamp(AAX_STEM_FORMAT_CHANNEL_COUNT(stemFormat), 0,
                    IPlugProcessor::kNumChannelRecords);
}

} // namespace

void IPlugAAX::RenderAudio(AAX_SIPlugRenderInfo* renderInfo) {
  AAX_CBoolean bypassed = 0;
  if (mMasterBypass) mMasterBypass->GetValueAsBool(&bypassed);

  AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
  AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
  if (AAX_IController* controller = Controller()) {
    controller->GetInputStemFormat(&inputFormat);
    controller->GetOutputStemFormat(&outputFormat);
  }
  // A missing channel array counts as no channels.
  const int nIn = renderInfo->mAudioInputs ? UsableChannels(inputFormat) : 0;
  const int nOut = renderInfo->mAudioOutputs ? UsableChannels(outputFormat) : 0;
  const int nFrames = renderInfo->mNumSamples ? *renderInfo->mNumSamples : 0;

  if (nFrames > GetBlockSize()) {
    SetBlockSize(nFrames);
    OnReset();
  }
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    SetChannelConnected(true, ch, ch < nIn);
    SetChannelConnected(false, ch, ch < nOut);
  }

  if (!bypassed) RefreshTransport(*renderInfo);
  if (nFrames < 1) {
    if (!bypassed) ProcessBuffers(0); // the processor's per-block work, no frames
    return;
  }
  // The channel buffers hold kMaxBufferFrames: a longer block goes through in slices.
  for (int start = 0; start < nFrames; start += kMaxBufferFrames)
    RenderSlice(renderInfo->mAudioInputs, renderInfo->mAudioOutputs, nIn, nOut, start,
                std::min(kMaxBufferFrames, nFrames - start), bypassed != 0);
}

void IPlugAAX::RenderSlice(float* const* inputs, float* const* outputs, int nIn, int nOut,
                           int start, int nFrames, bool bypassed) {
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    double* buffer = ChannelBuffer(true, ch);
    const float* in = ch < nIn ? inputs[ch] : nullptr;
    if (in)
      std::copy_n(in + start, nFrames, buffer);
    else
      std::fill_n(buffer, nFrames, 0.0); // a disconnected input is silent
  }

  if (bypassed)
    PassThroughBuffers(nFrames);
  else
    ProcessBuffers(nFrames);

  // A disconnected output's buffer was written but is never delivered.
  for (int ch = 0; ch < nOut; ++ch) {
    float* out = outputs[ch];
    if (!out) continue;
    const double* buffer = ChannelBuffer(false, ch);
    for (int i = 0; i < nFrames; ++i)
      out[start + i] = static_cast<float>(buffer[i]);
  }
}

void IPlugAAX::RefreshTransport(const AAX_SIPlugRenderInfo& renderInfo) {
  AAX_ITransport* transport =
      renderInfo.mTransportNode ? renderInfo.mTransportNode->GetTransport() : nullptr;
  if (!transport) return;
  AAX_CBoolean playing = 0;
  transport->GetCurrentTempo(&mTransport.tempo);
  transport->IsTransportPlaying(&playing);
  transport->GetCurrentNativeSampleLocation(&mTransport.samplePos);
  mTransport.playing = playing != 0;
}

} // namespace iplug
