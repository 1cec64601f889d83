/*
 * Serves the VST3 component and audio processor interfaces for one plug-in variant, forwarding to
 * an IPlugVST3 made by MakePlug. It offers one main audio bus in and one out, whose channel count
 * and speaker arrangement come from the variant. setupProcessing sets the sample rate and the
 * clamped block size and then resets, setActive(true) resets again, and process hands ProcessData
 * to ProcessVST3. State goes through LoadState and SaveState, and the controller class is named by
 * the variant's controller id.
 */
#include "VST3Component.h"

#include <algorithm>
#include <cmath>

#include "VST3ClassID.h"
#include "VST3Strings.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace velmvst3 {

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// This indexing relies on VST3's kInput being 0 and kOutput being 1.
constexpr const char* kBusNames[2] = {"Input", "Output"}; // by BusDirection

bool IsOurAudioBus(MediaType type, int32 index) {
  return type == kAudio && index == 0;
}

} // namespace

VST3Component::VST3Component(const plugid::Variant& variant)
    : mVariant(variant), mPlug(MakePlug(iplug::InstanceInfo{})) {
  // The channel count is set before any processing, so RenderPiece clamps to the variant's layout.
  mPlug->SetChannels(variant.nChannels);
}

VST3Component::~VST3Component() = default;

tresult PLUGIN_API VST3Component::queryInterface(const TUID iid, void** obj) {
  // FUnknown and IPluginBase are reached through IComponent, which derives from both, giving one
  // consistent pointer for the three ids.
  return Answer(iid, obj,
                {{&FUnknown_iid, static_cast<IComponent*>(this)},
                 {&IPluginBase_iid, static_cast<IComponent*>(this)},
                 {&IComponent_iid, static_cast<IComponent*>(this)},
                 {&IAudioProcessor_iid, static_cast<IAudioProcessor*>(this)}});
}

tresult PLUGIN_API VST3Component::initialize(FUnknown*) {
  return kResultOk;
}

tresult PLUGIN_API VST3Component::terminate() {
  return kResultOk;
}

tresult PLUGIN_API VST3Component::getControllerClassId(TUID classId) {
  // A null buffer is refused. Otherwise the variant's controller id is written as the 16-byte
  // TUID.
  if (!classId) return kInvalidArgument;
  ToTUID(mVariant.vst3Controller, classId);
  return kResultOk;
}

tresult PLUGIN_API VST3Component::setIoMode(IoMode) {
  return kResultOk;
}

int32 PLUGIN_API VST3Component::getBusCount(MediaType type, BusDirection dir) {
  // Event buses, and any other media type, report 0.
  return type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0;
}

tresult PLUGIN_API VST3Component::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                             BusInfo& bus) {
  // Only audio bus 0 exists in either direction.
  if (!IsOurAudioBus(type, index) || (dir != kInput && dir != kOutput)) return kInvalidArgument;
  bus = BusInfo{};
  bus.mediaType = kAudio;
  bus.direction = dir;
  bus.channelCount = mVariant.nChannels;
  CopyToUTF16(kBusNames[dir], bus.name, std::size(bus.name));
  bus.busType = kMain;
  bus.flags = BusInfo::kDefaultActive;
  return kResultOk;
}

tresult PLUGIN_API VST3Component::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
  return kNotImplemented;
}

tresult PLUGIN_API VST3Component::activateBus(MediaType type, BusDirection dir, int32 index,
                                              TBool) {
  // Activating or deactivating our bus is accepted without any change of state; any other bus is
  // refused.
  return IsOurAudioBus(type, index) && (dir == kInput || dir == kOutput) ? kResultOk
                                                                         : kInvalidArgument;
}

tresult PLUGIN_API VST3Component::setActive(TBool state) {
  // Only activation resets the plug; deactivation does nothing.
  if (state) mPlug->OnReset();
  return kResultOk;
}

tresult PLUGIN_API VST3Component::setState(IBStream* state) {
  if (!state) return kInvalidArgument;
  mPlug->LoadState(*state);
  return kResultOk;
}

tresult PLUGIN_API VST3Component::getState(IBStream* state) {
  if (!state) return kInvalidArgument;
  // kResultFalse covers a failure to serialize the state or to write the stream.
  return mPlug->SaveState(*state) ? kResultOk : kResultFalse;
}

SpeakerArrangement VST3Component::Arrangement() const {
  // A channel count of 1 is mono, and anything else is stereo.
  return mVariant.nChannels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

tresult PLUGIN_API VST3Component::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs, int32 numOuts) {
  // One class per channel layout: only the variant's own arrangement is taken.
  const bool ours = numIns == 1 && numOuts == 1 && inputs && outputs &&
                    inputs[0] == Arrangement() && outputs[0] == Arrangement();
  return ours ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Component::getBusArrangement(BusDirection dir, int32 index,
                                                    SpeakerArrangement& arr) {
  // Unlike getBusInfo, no media type is checked here, only index 0 and the direction.
  if (index != 0 || (dir != kInput && dir != kOutput)) return kInvalidArgument;
  arr = Arrangement();
  return kResultOk;
}

tresult PLUGIN_API VST3Component::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
                                                                            : kResultFalse;
}

uint32 PLUGIN_API VST3Component::getLatencySamples() {
  // A negative latency is reported as 0.
  return static_cast<uint32>(std::max(0, mPlug->GetLatency()));
}

tresult PLUGIN_API VST3Component::setupProcessing(ProcessSetup& setup) {
  // NaN, infinite, zero and negative sample rates are refused.
  if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0) return kInvalidArgument;
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
  mPlug->SetSampleRate(setup.sampleRate);
  // Example: a maxSamplesPerBlock of 0 becomes 1, and anything above kMaxBufferFrames is capped to
  // it.
  mPlug->SetBlockSize(std::clamp(static_cast<int>(setup.maxSamplesPerBlock), 1,
                                 iplug::IPlugProcessor::kMaxBufferFrames));
  mPlug->OnReset();
  return kResultOk;
}

tresult PLUGIN_API VST3Component::setProcessing(TBool) {
  return kResultOk;
}

tresult PLUGIN_API VST3Component::process(ProcessData& data) {
  // Any other sample size is refused before the plug sees the data.
  if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64)
    return kInvalidArgument;
  mPlug->ProcessVST3(data);
  return kResultOk;
}

uint32 PLUGIN_API VST3Component::getTailSamples() {
  // No tail is reported beyond the processed block.
  return kNoTail;
}

} // namespace velmvst3
