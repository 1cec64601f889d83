// Rendering: the host's float buffers through the double-precision processor.
// Audio thread: never allocates, never locks, never throws.

#include <algorithm>

#include "IPlugAAX.h"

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

  if (!bypassed) RefreshTransport(*renderInfo);
  ProcessFloatBlock(renderInfo->mAudioInputs, renderInfo->mAudioOutputs, nIn, nOut, nFrames,
                    bypassed != 0, ELongerBlock::kReset);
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
