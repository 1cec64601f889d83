// Processing: parameter events applied at their frame, the block rendered in spans between
// them, the editor's events handed to the host. Audio thread: never allocates, never locks.

#include <algorithm>
#include <cmath>

#include "CLAPFacts.h"
#include "IPlugCLAP.h"

namespace iplug {

namespace {

/** The channels of a port the processor takes: at most its channel records and the variant's. */
int UsableChannels(const clap_audio_buffer* buffer, uint32_t variantChannels) {
  // Takes the smallest of the port's channels, the variant's and the record count; for example, a
  // 2-channel port with a 1-channel variant yields 1. A null port yields 0, so the callers'
  // channel loops never read it.
  if (!buffer) return 0;
  return static_cast<int>(
      std::min<uint32_t>({buffer->channel_count, variantChannels,
                          static_cast<uint32_t>(IPlugProcessor::kNumChannelRecords)}));
}

} // namespace

int32_t IPlugCLAP::Process(const clap_process& process) {
  const uint32_t nFrames = process.frames_count;
  const clap_input_events* in = process.in_events;
  // A missing list, or one without size or get, counts as no events.
  const uint32_t nEvents = in && in->size && in->get ? in->size(in) : 0;

  uint32_t done = 0;
  for (uint32_t i = 0; i < nEvents; ++i) {
    const clap_event_header* event = in->get(in, i);
    if (!event) continue;
    // Events arrive sorted; one past the block (or out of order) applies where rendering is.
    const uint32_t at = std::clamp(event->time, done, nFrames);
    if (at > done) {
      RenderSpan(process, done, at);
      done = at;
    }
    ApplyEvent(*event);
  }
  // Renders the frames after the last event, or the whole block when no event moved done.
  if (nFrames > done) RenderSpan(process, done, nFrames);
  DrainOutEvents(process.out_events);
  return CLAP_PROCESS_CONTINUE;
}

void IPlugCLAP::RenderSpan(const clap_process& process, uint32_t start, uint32_t end) {
  const clap_audio_buffer* in = process.audio_inputs_count ? process.audio_inputs : nullptr;
  const clap_audio_buffer* out = process.audio_outputs_count ? process.audio_outputs : nullptr;
  const uint32_t nFrames = end - start;
  // If either port lacks 32-bit pointers, the span goes through the double path, which reads and
  // writes either width channel by channel.
  if ((in && !in->data32) || (out && !out->data32)) {
    RenderSpan64(in, out, start, nFrames);
    return;
  }
  const int nIn = UsableChannels(in, static_cast<uint32_t>(mVariant->nChannels));
  const int nOut = UsableChannels(out, static_cast<uint32_t>(mVariant->nChannels));
  const float* inputs[kNumChannelRecords] = {};
  float* outputs[kNumChannelRecords] = {};
  // Pointers are offset by start so the processor sees the span from its first frame, and channels
  // past nIn or nOut stay null.
  for (int ch = 0; ch < nIn; ++ch)
    inputs[ch] = in->data32[ch] ? in->data32[ch] + start : nullptr;
  for (int ch = 0; ch < nOut; ++ch)
    outputs[ch] = out->data32[ch] ? out->data32[ch] + start : nullptr;
  ProcessFloatBlock(inputs, outputs, nIn, nOut, static_cast<int>(nFrames), IsHostBypassed(),
                    ELongerBlock::kKeep);
}

void IPlugCLAP::RenderSpan64(const clap_audio_buffer* in, const clap_audio_buffer* out,
                             uint32_t start, uint32_t nFrames) {
  const int nIn = UsableChannels(in, static_cast<uint32_t>(mVariant->nChannels));
  const int nOut = UsableChannels(out, static_cast<uint32_t>(mVariant->nChannels));
  // Connection flags are set again on every span, so the processor knows which channel records
  // carry host data.
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    SetChannelConnected(true, ch, ch < nIn);
    SetChannelConnected(false, ch, ch < nOut);
  }
  const bool bypassed = IsHostBypassed();
  // Each slice is at most kMaxBufferFrames long to fit the preallocated channel buffers, and the
  // last slice takes what remains.
  for (uint32_t offset = 0; offset < nFrames; offset += kMaxBufferFrames) {
    const uint32_t n = std::min<uint32_t>(kMaxBufferFrames, nFrames - offset);
    const uint32_t from = start + offset;
    for (int ch = 0; ch < kNumChannelRecords; ++ch) {
      double* buffer = ChannelBuffer(true, ch);
      // Takes 64-bit data first, otherwise widens the 32-bit floats, and otherwise fills the slice
      // with zeros.
      if (ch < nIn && in->data64 && in->data64[ch])
        std::copy_n(in->data64[ch] + from, n, buffer);
      else if (ch < nIn && in->data32 && in->data32[ch])
        std::copy_n(in->data32[ch] + from, n, buffer);
      else
        std::fill_n(buffer, n, 0.0); // a missing input is silent
    }
    if (bypassed)
      PassThroughBuffers(static_cast<int>(n));
    else
      ProcessBuffers(static_cast<int>(n));
    // Output channels past nOut are never written, and a channel with neither pointer is skipped.
    for (int ch = 0; ch < nOut; ++ch) {
      const double* buffer = ChannelBuffer(false, ch);
      if (out->data64 && out->data64[ch])
        std::copy_n(buffer, n, out->data64[ch] + from);
      else if (out->data32 && out->data32[ch])
        for (uint32_t i = 0; i < n; ++i)
          out->data32[ch][from + i] = static_cast<float>(buffer[i]);
    }
  }
}

void IPlugCLAP::ApplyEvent(const clap_event_header& event) {
  // The size check keeps the cast below from reading past a shorter event, and events of any other
  // type or space are ignored.
  if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE ||
      event.size < sizeof(clap_event_param_value))
    return;
  const auto& change = reinterpret_cast<const clap_event_param_value&>(event);
  SetParamFromHost(change.param_id, change.value);
}

void IPlugCLAP::SetParamFromHost(clap_id id, double value) {
  // NaN and infinite values are dropped before they reach any parameter.
  if (!std::isfinite(value)) return;
  if (id == kMasterBypassId) {
    // Values of 0.5 or more turn bypass on.
    mHostBypass.store(value >= 0.5, std::memory_order_relaxed);
    return;
  }
  const int paramIdx = ParamIndexOf(id);
  if (paramIdx < 0) return;
  GetParam(paramIdx)->Set(value);
  OnParamChange(paramIdx);
  // The editor gets the value the parameter holds after Set, not the raw host value.
  SendParameterValueFromAPI(paramIdx, GetParam(paramIdx)->Value(), false);
}

void IPlugCLAP::DrainOutEvents(const clap_output_events* out) {
  OutEvent queued;
  // Events are popped even with no output list, so the queue still empties.
  while (mOutEvents.Pop(queued)) {
    if (!out || !out->try_push) continue; // nowhere to send it
    if (queued.type == CLAP_EVENT_PARAM_VALUE) {
      clap_event_param_value event{};
      // The header holds the size, time 0 (the block's start), the core space, the type and no
      // flags.
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, queued.type, 0};
      event.param_id = queued.paramId;
      event.note_id = -1;
      // In CLAP, -1 in these fields means any port, channel or key.
      event.port_index = event.channel = event.key = -1;
      event.value = queued.value;
      // The result of try_push is not checked, so an event the host refuses is lost.
      out->try_push(out, &event.header);
    } else {
      clap_event_param_gesture event{};
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, queued.type, 0};
      event.param_id = queued.paramId;
      out->try_push(out, &event.header);
    }
  }
}

// Flush renders no audio, so every event applies at once whatever its time.
void IPlugCLAP::Flush(const clap_input_events* in, const clap_output_events* out) {
  const uint32_t nEvents = in && in->size && in->get ? in->size(in) : 0;
  for (uint32_t i = 0; i < nEvents; ++i)
    if (const clap_event_header* event = in->get(in, i)) ApplyEvent(*event);
  DrainOutEvents(out);
}

} // namespace iplug
