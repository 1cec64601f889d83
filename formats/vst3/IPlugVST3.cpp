/*
 * Binds the plug-in to VST3's audio processing: parameter automation at sample offsets, routing of
 * 32 and 64-bit buffers, the host's bypass, and the state chunk. ProcessVST3 first reports a
 * pending restore through the output changes. It then gathers cursors for up to kMaxTrackedParams
 * non-empty input queues and alternates applyDue and RenderPiece, so each point takes effect at
 * its offset. RenderPiece sends 64-bit buffers to RenderDouble, in chunks of at most
 * kMaxBufferFrames, and 32-bit buffers to ProcessFloatBlock. LoadState, on the main thread, and
 * ReportRestoredValues, on the audio thread, share mRestorePending.
 */
#include "IPlugVST3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "FlushDenormals.h"
#include "IByteChunk.h"
#include "VST3Params.h"
#include "VST3Stream.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace iplug {

namespace {

using Steinberg::int32;
using Steinberg::kResultOk;
using Steinberg::Vst::AudioBusBuffers;
using Steinberg::Vst::IParamValueQueue;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;
using Steinberg::Vst::ProcessData;
using Steinberg::Vst::Sample32;
using Steinberg::Vst::Sample64;

/** Where one queue of the host's stands while a block is rendered piece by piece. */
struct QueueCursor {
  IParamValueQueue* queue = nullptr;
  ParamID id = 0;
  int32 nPoints = 0;
  int32 next = 0; // the first point not applied yet
};

/** The channel pointers of a bus advanced to frame `start`; null where the host gave none. */
template <typename Sample>
void OffsetChannels(Sample** channels, int n, int start, Sample* (&out)[2]) {
  for (int ch = 0; ch < 2; ++ch)
    out[ch] = ch < n && channels && channels[ch] ? channels[ch] + start : nullptr;
}

} // namespace

IPlugVST3::IPlugVST3(const InstanceInfo&, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config) {}

IPlugVST3::~IPlugVST3() = default;

void IPlugVST3::SetChannels(int nChannels) {
  // Example: 0 becomes 1, so the channel loops never index past the records.
  mNChannels = std::clamp(nChannels, 1, kNumChannelRecords);
}

void IPlugVST3::ApplyHostValue(ParamID id, double normalized) {
  if (std::isnan(normalized)) return;
  // NaN is dropped, and any other value out of range is pinned to 0 or 1.
  normalized = std::clamp(normalized, 0.0, 1.0);
  // Ids map to indices by their offset from IDOf(0). Example: with IDOf(0) at 100 and 10
  // parameters, id 105 is parameter 5, id 110 is the bypass, and id 99 is ignored.
  const int index = static_cast<int>(id) - static_cast<int>(velmvst3::ParamList::IDOf(0));
  if (index == NParams()) {
    // The bypass switches on at 0.5: a value of 0.4 is off, 0.5 is on.
    SetHostBypass(normalized >= 0.5);
  } else if (index >= 0 && index < NParams()) {
    GetParam(index)->SetNormalized(normalized);
    OnParamChange(index);
  }
}

void IPlugVST3::ProcessVST3(ProcessData& data) {
  ReportRestoredValues(data.outputParameterChanges);

  // A fixed array on the stack keeps the audio thread free of allocation. Queues beyond the first
  // kMaxTrackedParams are ignored.
  QueueCursor cursors[kMaxTrackedParams];
  int nCursors = 0;
  if (Steinberg::Vst::IParameterChanges* changes = data.inputParameterChanges) {
    const int32 nQueues = changes->getParameterCount();
    for (int32 i = 0; i < nQueues && nCursors < kMaxTrackedParams; ++i) {
      IParamValueQueue* queue = changes->getParameterData(i);
      const int32 nPoints = queue ? queue->getPointCount() : 0;
      if (nPoints > 0) cursors[nCursors++] = {queue, queue->getParameterId(), nPoints, 0};
    }
  }

  // Applies every point due at frame `at`; answers the offset of the next point (or the end).
  const int numSamples = std::max(0, static_cast<int>(data.numSamples));
  auto applyDue = [&](int at) {
    int nextAt = numSamples;
    for (int c = 0; c < nCursors; ++c) {
      QueueCursor& cursor = cursors[c];
      // A queue's points are taken in order, and a point that cannot be read ends its queue.
      while (cursor.next < cursor.nPoints) {
        int32 offset = 0;
        ParamValue value = 0.0;
        if (cursor.queue->getPoint(cursor.next, offset, value) != kResultOk) {
          cursor.next = cursor.nPoints;
          break;
        }
        // Stops this queue at its first future point. The earliest such offset across all queues
        // becomes the end of the next piece.
        if (offset > at) {
          nextAt = std::min(nextAt, static_cast<int>(offset));
          break;
        }
        ApplyHostValue(cursor.id, value);
        ++cursor.next;
      }
    }
    return nextAt;
  };

  for (int pos = 0;;) {
    // After the last piece, `at` of INT_MAX applies every point still left, including those at or
    // past numSamples, so no change is lost. Example: with 256 frames and points at 0 and 100,
    // frames 0..100 and then 100..256 are rendered, and the pass at 256 applies the remaining
    // points and stops. With 0 frames nothing is rendered, but every point is still applied.
    const int end = applyDue(pos < numSamples ? pos : INT_MAX);
    if (pos >= numSamples) break;
    RenderPiece(data, pos, end - pos);
    pos = end;
  }
}

void IPlugVST3::RenderPiece(ProcessData& data, int start, int n) {
  // Without an output bus nothing is rendered, though the parameter changes still apply.
  if (data.numOutputs < 1 || !data.outputs) return;
  AudioBusBuffers& outBus = data.outputs[0];
  const AudioBusBuffers* inBus = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
  const int nOut = std::clamp(static_cast<int>(outBus.numChannels), 0, mNChannels);
  const int nIn = inBus ? std::clamp(static_cast<int>(inBus->numChannels), 0, mNChannels) : 0;
  const bool bypassed = GetHostBypass();
  // Cleared because every piece writes its output.
  outBus.silenceFlags = 0;

  if (data.symbolicSampleSize == Steinberg::Vst::kSample64) {
    Sample64* in[2];
    Sample64* out[2];
    OffsetChannels(inBus ? inBus->channelBuffers64 : nullptr, nIn, start, in);
    OffsetChannels(outBus.channelBuffers64, nOut, start, out);
    RenderDouble(in, out, nIn, nOut, n, bypassed);
    return;
  }
  Sample32* in[2];
  Sample32* out[2];
  OffsetChannels(inBus ? inBus->channelBuffers32 : nullptr, nIn, start, in);
  OffsetChannels(outBus.channelBuffers32, nOut, start, out);
  ProcessFloatBlock(in, out, nIn, nOut, n, bypassed, ELongerBlock::kKeep);
}

void IPlugVST3::RenderDouble(Sample64** in, Sample64** out, int nIn, int nOut, int n,
                             bool bypassed) {
  // The host's buffers go to the processor as they are; a missing input reads as silence from
  // a buffer of ours, a missing output is written into one of ours and dropped.
  for (int done = 0; done < n; done += kMaxBufferFrames) {
    const int len = std::min(kMaxBufferFrames, n - done);
    double* ins[kNumChannelRecords];
    double* outs[kNumChannelRecords];
    for (int ch = 0; ch < kNumChannelRecords; ++ch) {
      ins[ch] = ch < nIn && in[ch] ? in[ch] + done : nullptr;
      if (!ins[ch]) {
        ins[ch] = ChannelBuffer(true, ch);
        std::fill_n(ins[ch], len, 0.0);
      }
      outs[ch] = ch < nOut && out[ch] ? out[ch] + done : ChannelBuffer(false, ch);
    }
    // Bypass copies input to output. memmove tolerates overlap, and a host buffer used in place is
    // left as it is.
    if (bypassed) {
      for (int ch = 0; ch < kNumChannelRecords; ++ch)
        if (outs[ch] != ins[ch])
          std::memmove(outs[ch], ins[ch], static_cast<size_t>(len) * sizeof(double));
      continue;
    }
    // Denormals are flushed only while the processor runs, one chunk at a time.
    const dsp::ScopedFlushDenormals flushDenormals;
    ProcessBlock(ins, outs, len);
  }
}

void IPlugVST3::ReportRestoredValues(Steinberg::Vst::IParameterChanges* out) {
  // exchange tests and clears the flag in one step, so each restore is reported once. Acquire
  // pairs with LoadState's release, so the restored values are visible here.
  if (!out || !mRestorePending.exchange(false, std::memory_order_acq_rel)) return;
  for (int i = 0; i < NParams(); ++i) {
    int32 queueIndex = 0;
    IParamValueQueue* queue = out->addParameterData(velmvst3::ParamList::IDOf(i), queueIndex);
    int32 pointIndex = 0;
    // Each parameter gets one point at offset 0 with its normalized value; a null queue is
    // skipped.
    if (queue) queue->addPoint(0, GetParam(i)->GetNormalized(), pointIndex);
  }
}

bool IPlugVST3::SaveState(Steinberg::IBStream& stream) const {
  IByteChunk chunk;
  return SerializeState(chunk) && velmvst3::WriteAll(stream, chunk.GetData(), chunk.Size());
}

void IPlugVST3::LoadState(Steinberg::IBStream& stream) {
  std::vector<uint8_t> bytes;
  // At most kMaxStateBytes are read.
  velmvst3::ReadAll(stream, kMaxStateBytes, bytes);
  IByteChunk chunk;
  // If PutBytes fails, the parameters and the pending flag are left unchanged.
  if (!chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()))) return;
  // Missing or extra bytes are not errors; non-finite values leave their parameter alone.
  UnserializeState(chunk, 0);
  // The store comes after UnserializeState, so the audio thread sees the values before it reports
  // them.
  mRestorePending.store(true, std::memory_order_release);
}

} // namespace iplug
