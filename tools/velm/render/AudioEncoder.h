#pragma once
// Encodes float audio into an open file descriptor in a chosen output format (libsndfile): 32-bit
// float as is, 16 and 24 bits through SampleQuantizer. Writes no time-stamped PEAK chunk, so the
// same audio gives the same bytes.

#include <memory>
#include <string>
#include <vector>

#include "OutputFormat.h"
#include "SampleQuantizer.h"

struct sf_private_tag;

namespace velmtool {

class AudioEncoder {
public:
  AudioEncoder() = default;
  ~AudioEncoder();
  AudioEncoder(const AudioEncoder&) = delete;
  AudioEncoder& operator=(const AudioEncoder&) = delete;

  /**
   * Starts a file on `fd` (which the encoder closes when it closes). `name` is only for
   * messages. False with `error` set when libsndfile refuses the format.
   */
  bool Open(int fd, const std::string& name, int sampleRate, int nChannels,
            const OutputFormat& format, std::string& error);
  /** Appends nFrames interleaved frames. */
  bool Write(const float* interleaved, long long nFrames, std::string& error);
  /** Completes the header and closes the file. */
  bool Close(std::string& error);
  /** Closes without caring for errors (the file is being thrown away). */
  void Abandon();

  bool IsOpen() const { return mFile != nullptr; }
  /** Samples beyond full scale that the integer format clipped (0 for float). */
  long long NClipped() const { return mQuantizer ? mQuantizer->NClipped() : 0; }

private:
  sf_private_tag* mFile = nullptr;
  std::string mName;
  int mNChannels = 0;
  std::unique_ptr<SampleQuantizer> mQuantizer;
  std::vector<int32_t> mIntegers;
  long long mBytesPerFrame = 1;
  long long mMaxDataBytes = 0; // what the container can describe
  long long mDataBytes = 0;    // written so far
};

} // namespace velmtool
