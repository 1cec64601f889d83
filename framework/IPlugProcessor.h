#pragma once
// The audio side of a plug-in: sample rate, block size, channel records and the processing hooks.

#include <string>
#include <vector>

#include "Config.h"
#include "SampleConversion.h"

namespace iplug {

/** One supported channel configuration: its input and output buses, each a channel count. */
struct IOConfig {
  std::vector<int> inputBuses;  // channel count per bus; wildcard is kWildcardChannels
  std::vector<int> outputBuses; // channel count per bus
  int NInChans() const;
  int NOutChans() const;
};

/** What the float rendering does with a block longer than the block size recorded so far. */
enum class ELongerBlock {
  kReset, // record the new block size and call OnReset first
  kKeep,  // take it in slices without a reset (a host splitting its cycle mid-stream)
};

/** Channel count recorded for a "*" token. */
constexpr int kWildcardChannels = -64;

class IPlugProcessor {
public:
  static constexpr double kDefaultSampleRate = 48000.0; // Hz, until the host's rate is known
  static constexpr int kDefaultBlockSize = 512;         // frames, until a longer block arrives
  /** Frames preallocated per channel, so a host block never allocates on the audio thread. The
   * render path feeds longer blocks in slices of this many frames: the four channel buffers
   * (8 KiB) stay in the first-level cache, and an instance stays small. */
  static constexpr int kMaxBufferFrames = 256;
  static constexpr int kNumChannelRecords = 2; // two inputs and two outputs

  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor() = default;

  /** Processing hook: two input and two output channel pointers, nFrames frames. Audio thread. */
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  /** Prepares for a new stream (sample rate or block size changed). */
  virtual void OnReset() {}

  double GetSampleRate() const { return mSampleRate; }
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  /** Records a new block size and zero-fills every channel buffer. Never allocates. */
  void SetBlockSize(int nFrames);
  int GetLatency() const { return mLatency; }

  /**
   * Splits a channel I/O string such as "1-1 2-2" into configurations and reports the largest
   * channel and bus totals. Returns the number of configurations.
   */
  static int ParseChannelIOStr(const char* IOStr, std::vector<IOConfig>& channelIOList,
                               int& totalNInChans, int& totalNOutChans, int& totalNInBuses,
                               int& totalNOutBuses);

  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  const IOConfig& GetIOConfig(int idx) const { return mIOConfigs[idx]; }
  int MaxNChannels(bool input) const { return input ? mMaxNInChans : mMaxNOutChans; }

  /** Channel records, used by the host binding. */
  void SetChannelConnected(bool input, int ch, bool connected);
  bool IsChannelConnected(bool input, int ch) const;
  double* ChannelBuffer(bool input, int ch);

  /** Calls ProcessBlock on the channel buffers. Audio thread, never allocates. */
  void ProcessBuffers(int nFrames);
  /** Copies each input buffer to the same output buffer (the latency is 0). */
  void PassThroughBuffers(int nFrames);

  /**
   * Renders a host's float channels through the double-precision processor, in slices of at
   * most kMaxBufferFrames. nIn and nOut are the connected channels (clamped to 0..2); a missing
   * input reads as silence, a missing output is skipped. Input and output may be the same
   * buffer. `bypassed` passes the input through instead of processing. A block of no frames
   * still gives the processor its per-block call unless bypassed. Audio thread; never
   * allocates (a reset through `longer` runs OnReset, which must not either).
   */
  void ProcessFloatBlock(const float* const* inputs, float* const* outputs, int nIn, int nOut,
                         int nFrames, bool bypassed, ELongerBlock longer);

private:
  void ProcessFloatSlice(const float* const* inputs, float* const* outputs, int nIn, int nOut,
                         int start, int nFrames, bool bypassed, const SampleConverters& convert);

  struct ChannelRecord {
    bool connected = true;
    std::vector<double> buffer;
  };

  double mSampleRate = kDefaultSampleRate;
  int mBlockSize = kDefaultBlockSize;
  int mLatency = 0;
  std::vector<IOConfig> mIOConfigs;
  int mMaxNInChans = 0;
  int mMaxNOutChans = 0;
  ChannelRecord mInputs[kNumChannelRecords];
  ChannelRecord mOutputs[kNumChannelRecords];
  double* mInPtrs[kNumChannelRecords] = {};
  double* mOutPtrs[kNumChannelRecords] = {};
};

} // namespace iplug
