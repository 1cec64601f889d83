/*
 * Renders one block of a 1 kHz cosine through three separately loaded instances of the same class,
 * using direct VST3 process calls instead of JUCE's processBlock so that a parameter change can
 * carry a sample offset. OnePointQueue and Changes are minimal stack-held parameter-change objects
 * that give the processor one point for one parameter. Rig loads an instance through LoadInstance
 * and prepares it. It then gets the IComponent through JUCE's extensions visitor and queries the
 * component's IAudioProcessor. Rig's Process wraps slices of per-channel vectors in one input and
 * one output bus. MidBlock compares the three outputs frame by frame and prints the verdict.
 */
#include "HostProcess.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "HostAudio.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace velmhost {

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Block length for prepareToPlay and every render; MidBlock accepts only offsets strictly inside
// it, 1 to 255.
constexpr int kBlock = 256;
// The input is a cosine at this frequency and amplitude, identical in every channel.
constexpr double kToneHz = 1000.0;
constexpr double kToneLevel = 0.5;

/** A queue of at most one point; lives on the stack, so references do not count. */
class OnePointQueue final : public IParamValueQueue {
public:
  OnePointQueue(ParamID id, int32 offset, ParamValue value)
      : mId(id), mOffset(offset), mValue(value) {}
  // Refuses every interface and clears the out pointer, so no caller can hold a counted reference
  // to this stack object.
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  // Reference counting is a no-op, so the object must outlive the process call it is handed to; in
  // MidBlock it lives in the enclosing scope.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  ParamID PLUGIN_API getParameterId() override { return mId; }
  int32 PLUGIN_API getPointCount() override { return 1; }
  // Only index 0 exists; any other index returns kInvalidArgument and leaves the out parameters
  // untouched.
  tresult PLUGIN_API getPoint(int32 index, int32& offset, ParamValue& value) override {
    if (index != 0) return kInvalidArgument;
    offset = mOffset;
    value = mValue;
    return kResultOk;
  }
  // The processor cannot add points; the queue is read-only.
  tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }

private:
  ParamID mId;
  int32 mOffset;
  ParamValue mValue;
};

// Change list over at most one queue, which it does not own; a null queue reads as an empty list.
class Changes final : public IParameterChanges {
public:
  explicit Changes(OnePointQueue* queue) : mQueue(queue) {}
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  int32 PLUGIN_API getParameterCount() override { return mQueue ? 1 : 0; }
  // Index 0 yields the queue, which is null when the list is empty, matching a count of 0.
  IParamValueQueue* PLUGIN_API getParameterData(int32 index) override {
    return index == 0 ? mQueue : nullptr;
  }
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }

private:
  OnePointQueue* mQueue;
};

/** One instance's audio processor, prepared by JUCE. */
struct Rig {
  // The component holding the processor belongs to this instance, so the processor is released in
  // ~Rig's body, which runs before this member is destroyed.
  std::unique_ptr<juce::AudioPluginInstance> instance;
  IAudioProcessor* processor = nullptr;
  int nChannels = 0;

  // Returns false if loading fails or no VST3 component with an audio processor is found;
  // nChannels is the input count and also sizes the output bus.
  bool Load(const juce::String& bundle, const juce::String& className) {
    instance = LoadInstance(bundle, className, kSampleRate, kBlock);
    if (!instance) return false;
    instance->prepareToPlay(kSampleRate, kBlock);
    nChannels = instance->getTotalNumInputChannels();
    // Only a VST3 client sets the component; for any other kind it stays null and Load fails.
    struct ComponentOf final : juce::ExtensionsVisitor {
      IComponent* component = nullptr;
      void visitVST3Client(const VST3Client& client) override {
        component = client.getIComponentPtr();
      }
    } visitor;
    instance->getExtensions(visitor);
    IComponent* component = visitor.component;
    void* obj = nullptr;
    // A successful query adds a reference, balanced by the release in ~Rig.
    if (!component || component->queryInterface(IAudioProcessor_iid, &obj) != kResultOk)
      return false;
    processor = static_cast<IAudioProcessor*>(obj);
    return true;
  }
  ~Rig() {
    if (processor) processor->release();
  }

  /** Processes frames [start, start + n) of `in` into `out` (one vector per channel). */
  void Process(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, int start,
               int n, IParameterChanges* changes) {
    // Pointers start at `start`, so the processor's frame 0 is frame `start` of the vectors; start
    // 100 with n 156 covers frames 100 to 255, and start + n must not exceed the vector length.
    std::vector<float*> inPtrs, outPtrs;
    for (int ch = 0; ch < nChannels; ++ch) {
      inPtrs.push_back(in[ch].data() + start);
      outPtrs.push_back(out[ch].data() + start);
    }
    AudioBusBuffers inBus, outBus;
    inBus.numChannels = outBus.numChannels = nChannels;
    inBus.channelBuffers32 = inPtrs.data();
    outBus.channelBuffers32 = outPtrs.data();
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    // Null means no parameter changes in this call.
    data.inputParameterChanges = changes;
    processor->process(data);
  }
};

} // namespace

// Returns 1 if any instance fails to load, 2 for an offset outside 1 to kBlock - 1, otherwise 0
// after printing one line.
int MidBlock(const juce::String& bundle, const juce::String& className, int paramID,
             double normalized, int offset) {
  // Three fresh instances so every render starts from the same default state; reusing one would
  // carry the first render's change into the next.
  Rig whole, split, early;
  if (!whole.Load(bundle, className) || !split.Load(bundle, className) ||
      !early.Load(bundle, className))
    return 1;
  if (offset <= 0 || offset >= kBlock) return 2;
  const int nCh = whole.nChannels;
  std::vector<std::vector<float>> in(nCh, std::vector<float>(kBlock));
  for (int ch = 0; ch < nCh; ++ch)
    for (int i = 0; i < kBlock; ++i)
      in[ch][i] = static_cast<float>(kToneLevel *
                                     std::cos(2.0 * std::numbers::pi * kToneHz * i / kSampleRate));
  // Outputs start as copies of the input only to get the right sizes; the processor writes over
  // them.
  auto outWhole = in, outSplit = in, outEarly = in;

  OnePointQueue atOffset(static_cast<ParamID>(paramID), offset, normalized);
  Changes changeAtOffset(&atOffset);
  whole.Process(in, outWhole, 0, kBlock, &changeAtOffset);

  // The split's second call starts at frame `offset`, so a point at its frame 0 lands at the same
  // absolute frame as the whole render's point: with offset 100, the first call covers frames 0 to
  // 99 unchanged and the second covers 100 to 255 with the new value.
  OnePointQueue atStart(static_cast<ParamID>(paramID), 0, normalized);
  Changes changeAtStart(&atStart);
  split.Process(in, outSplit, 0, offset, nullptr);
  split.Process(in, outSplit, offset, kBlock - offset, &changeAtStart);

  // Same change at frame 0 of a full block: it differs from the whole render before the offset
  // only if the processor uses the point's offset.
  early.Process(in, outEarly, 0, kBlock, &changeAtStart);

  // The split render is the reference: the old value before the offset, the new one from it.
  // A change at the block's start would have altered the frames before the offset.
  bool match = true, earlyDiffers = false;
  // Exact float equality; match needs every frame of every channel equal, while earlyDiffers looks
  // only at frames before the offset.
  for (int ch = 0; ch < nCh; ++ch)
    for (int i = 0; i < kBlock; ++i) {
      match = match && outWhole[ch][i] == outSplit[ch][i];
      if (i < offset) earlyDiffers = earlyDiffers || outWhole[ch][i] != outEarly[ch][i];
    }
  std::printf("midblock|%s|%s\n", match ? "match" : "mismatch",
              earlyDiffers ? "start-differs" : "start-same");
  return 0;
}

} // namespace velmhost
