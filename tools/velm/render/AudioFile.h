#pragma once
// Audio files for the host program (libsndfile): reading WAV, AIFF, FLAC and the other formats
// libsndfile knows, and writing WAV, FLAC or AIFF (AudioEncoder) under a temporary name that
// becomes the real name only when the file is complete.

#include <string>

#include "AudioEncoder.h"

struct sf_private_tag;

namespace velmtool {

class AudioFileReader {
public:
  AudioFileReader() = default;
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  /** Opens `path`. False with `error` naming the file when it cannot be read. */
  bool Open(const std::string& path, std::string& error);

  int SampleRate() const { return mSampleRate; } // Hz
  int NChannels() const { return mNChannels; }
  long long NFrames() const { return mNFrames; }

  /**
   * Reads up to maxFrames interleaved frames, as floats in -1..1 for integer formats. Returns
   * the frames read (0 at the end) or -1 with `error` set.
   */
  int Read(float* interleaved, int maxFrames, std::string& error);

private:
  sf_private_tag* mFile = nullptr;
  std::string mPath;
  int mSampleRate = 0;
  int mNChannels = 0;
  long long mNFrames = 0;
};

class AudioFileWriter {
public:
  AudioFileWriter() = default;
  /** Removes the temporary file unless Commit succeeded. */
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  /** Creates a temporary file next to `path` for audio in `format`. */
  bool Open(const std::string& path, int sampleRate, int nChannels, const OutputFormat& format,
            std::string& error);
  /** Appends nFrames interleaved frames. */
  bool Write(const float* interleaved, long long nFrames, std::string& error);
  /** Finishes the file and gives it its real name. */
  bool Commit(std::string& error);
  /** Samples beyond full scale that an integer format clipped. */
  long long NClipped() const { return mEncoder.NClipped(); }

private:
  void Discard();

  AudioEncoder mEncoder;
  std::string mPath;
  std::string mTempPath;
};

} // namespace velmtool
