/*
 * Implements channel I/O string parsing and the audio rendering path. The constructor preallocates
 * fixed-size double buffers per channel and caches their pointers, which every later path uses
 * without allocating. ProcessFloatBlock records connections, resets on a longer block when asked,
 * then cuts the host block into slices. Each slice widens float input into the input buffers, runs
 * ProcessBuffers or the pass-through, and narrows the output buffers back into the host's channels
 * at the slice offset.
 */
#include "IPlugProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <sstream>

#include "FlushDenormals.h"

namespace iplug {

namespace {

// Splits `text` at `sep`, keeping empty pieces out when `skipEmpty` is set.
std::vector<std::string> Split(const std::string& text, char sep, bool skipEmpty) {
  // getline yields no trailing empty piece, but consecutive separators give empty pieces, which
  // are kept unless skipEmpty is set.
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep))
    if (!skipEmpty || !part.empty()) parts.push_back(part);
  return parts;
}

void ParseBuses(const std::string& text, std::vector<int>& buses) {
  for (const std::string& token : Split(text, '.', false)) {
    int nChans = 0;
    // A token that does not parse as a number, or a literal 0, records no bus, so "2.x.1" gives
    // buses {2, 1}.
    if (token == "*")
      nChans = kWildcardChannels;
    else if (std::sscanf(token.c_str(), "%d", &nChans) != 1)
      nChans = 0;
    if (nChans != 0) buses.push_back(nChans);
  }
}

} // namespace

// A wildcard bus adds -64, so a configuration of "*" alone totals -64 channels.
int IOConfig::NInChans() const {
  return std::accumulate(inputBuses.begin(), inputBuses.end(), 0);
}
int IOConfig::NOutChans() const {
  return std::accumulate(outputBuses.begin(), outputBuses.end(), 0);
}

IPlugProcessor::IPlugProcessor(const Config& config) : mLatency(config.latency) {
  int nInBuses = 0, nOutBuses = 0;
  ParseChannelIOStr(config.channelIOStr, mIOConfigs, mMaxNInChans, mMaxNOutChans, nInBuses,
                    nOutBuses);
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    // Each buffer is sized once here; later paths only refill it, so kMaxBufferFrames bounds every
    // per-call frame count.
    mInputs[ch].buffer.assign(kMaxBufferFrames, 0.0);
    mOutputs[ch].buffer.assign(kMaxBufferFrames, 0.0);
    mInPtrs[ch] = mInputs[ch].buffer.data();
    mOutPtrs[ch] = mOutputs[ch].buffer.data();
  }
}

void IPlugProcessor::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  // The default processing copies input to output; a negative frame count copies nothing.
  for (int ch = 0; ch < kNumChannelRecords; ++ch)
    std::copy(inputs[ch], inputs[ch] + std::max(nFrames, 0), outputs[ch]);
}

int IPlugProcessor::ParseChannelIOStr(const char* IOStr, std::vector<IOConfig>& channelIOList,
                                      int& totalNInChans, int& totalNOutChans, int& totalNInBuses,
                                      int& totalNOutBuses) {
  channelIOList.clear();
  totalNInChans = totalNOutChans = totalNInBuses = totalNOutBuses = 0;

  // Text before the first dash is inputs, after it outputs; "1-1 2.2-2" gives totals of 4 input
  // channels, 2 output channels and 2 input buses.
  for (const std::string& cfgText : Split(IOStr ? IOStr : "", ' ', true)) {
    IOConfig cfg;
    const size_t dash = cfgText.find('-');
    ParseBuses(cfgText.substr(0, dash), cfg.inputBuses);
    if (dash != std::string::npos) ParseBuses(cfgText.substr(dash + 1), cfg.outputBuses);

    // Totals are maxima over the configurations, not sums.
    totalNInChans = std::max(totalNInChans, cfg.NInChans());
    totalNOutChans = std::max(totalNOutChans, cfg.NOutChans());
    totalNInBuses = std::max(totalNInBuses, static_cast<int>(cfg.inputBuses.size()));
    totalNOutBuses = std::max(totalNOutBuses, static_cast<int>(cfg.outputBuses.size()));
    channelIOList.push_back(std::move(cfg));
  }
  return static_cast<int>(channelIOList.size());
}

void IPlugProcessor::SetBlockSize(int nFrames) {
  mBlockSize = nFrames;
  // Only the first frames are cleared, clamped to the preallocated length, while mBlockSize keeps
  // the unclamped value.
  const int fill = std::clamp(nFrames, 0, kMaxBufferFrames);
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    std::fill_n(mInputs[ch].buffer.data(), fill, 0.0);
    std::fill_n(mOutputs[ch].buffer.data(), fill, 0.0);
  }
}

void IPlugProcessor::SetChannelConnected(bool input, int ch, bool connected) {
  (input ? mInputs : mOutputs)[ch].connected = connected;
}

bool IPlugProcessor::IsChannelConnected(bool input, int ch) const {
  return (input ? mInputs : mOutputs)[ch].connected;
}

double* IPlugProcessor::ChannelBuffer(bool input, int ch) {
  return (input ? mInPtrs : mOutPtrs)[ch];
}

void IPlugProcessor::ProcessBuffers(int nFrames) {
  // Decaying values never fall into slow subnormal arithmetic; the caller's mode comes back.
  const dsp::ScopedFlushDenormals flushDenormals;
  ProcessBlock(mInPtrs, mOutPtrs, nFrames);
}

void IPlugProcessor::PassThroughBuffers(int nFrames) {
  // Clamped because each buffer holds only kMaxBufferFrames frames.
  const int n = std::clamp(nFrames, 0, kMaxBufferFrames);
  for (int ch = 0; ch < kNumChannelRecords; ++ch)
    std::copy_n(mInPtrs[ch], n, mOutPtrs[ch]);
}

void IPlugProcessor::ProcessFloatBlock(const float* const* inputs, float* const* outputs, int nIn,
                                       int nOut, int nFrames, bool bypassed, ELongerBlock longer) {
  // A null array counts as no channels, so the slice loops never index it.
  nIn = inputs ? std::clamp(nIn, 0, kNumChannelRecords) : 0;
  nOut = outputs ? std::clamp(nOut, 0, kNumChannelRecords) : 0;
  // OnReset runs before any slice, and only for a block longer than the recorded size; with kKeep
  // the recorded size stays.
  if (longer == ELongerBlock::kReset && nFrames > GetBlockSize()) {
    SetBlockSize(nFrames);
    OnReset();
  }
  // Every record is rewritten, so connection state reflects this block only.
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    SetChannelConnected(true, ch, ch < nIn);
    SetChannelConnected(false, ch, ch < nOut);
  }

  // Zero or negative frames convert nothing, but the processor still gets its call with 0 frames.
  if (nFrames < 1) {
    if (!bypassed) ProcessBuffers(0);
    return;
  }
  // Chosen once per block and shared by every slice.
  const SampleConverters convert = ActiveSampleConverters();
  // 600 frames give slices starting at 0, 256 and 512, of 256, 256 and 88 frames.
  for (int start = 0; start < nFrames; start += kMaxBufferFrames)
    ProcessFloatSlice(inputs, outputs, nIn, nOut, start,
                      std::min(kMaxBufferFrames, nFrames - start), bypassed, convert);
}

void IPlugProcessor::ProcessFloatSlice(const float* const* inputs, float* const* outputs, int nIn,
                                       int nOut, int start, int nFrames, bool bypassed,
                                       const SampleConverters& convert) {
  for (int ch = 0; ch < kNumChannelRecords; ++ch) {
    double* buffer = mInPtrs[ch];
    // All inputs of a slice are read into the double buffers before any output is written, so
    // in-place host buffers work.
    const float* in = ch < nIn ? inputs[ch] : nullptr;
    if (in)
      convert.widen(in + start, buffer, nFrames);
    else
      std::fill_n(buffer, nFrames, 0.0); // a disconnected input is silent
  }

  if (bypassed)
    PassThroughBuffers(nFrames);
  else
    ProcessBuffers(nFrames);

  // A disconnected output's buffer was written but is never delivered.
  for (int ch = 0; ch < nOut; ++ch) {
    // A null pointer within the output array is skipped.
    float* out = outputs[ch];
    if (!out) continue;
    // Writes at the slice's offset within the host buffer.
    convert.narrow(mOutPtrs[ch], out + start, nFrames);
  }
}

} // namespace iplug
