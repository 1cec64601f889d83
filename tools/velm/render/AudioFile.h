#pragma once
// Audio files for the host program (libsndfile): reading WAV, AIFF, FLAC and the other formats
// libsndfile knows, and writing WAV, FLAC or AIFF (AudioEncoder) that appears under its name
// only when complete (OutputFile).

#include <string>

#include "AudioEncoder.h"
#include "OutputFile.h"

struct sf_private_tag;

namespace velmtool {

class AudioFileReader {
public:
  AudioFileReader() = default;
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  /**
   * Opens `path`, or the standard input for "-" (any format libsndfile reads from a pipe). False
   * with `error` naming the file when it cannot be read.
   */
  bool Open(const std::string& path, std::string& error);

  int SampleRate() const { return mSampleRate; } // Hz
  int NChannels() const { return mNChannels; }
  /** The frames the header declares; kUnknownFrames from a pipe or a header that gives none. */
  long long NFrames() const { return mLengthKnown ? mNFrames : kUnknownFrames; }
  /**
   * The frames the file holds when its format measures them (WAV, AIFF: the data's own size),
   * kUnknownFrames when only a header's claim or nothing tells (FLAC, a pipe): what may choose
   * the output's container before a frame was read.
   */
  long long NFramesMeasured() const { return mLengthMeasured ? mNFrames : kUnknownFrames; }
  /** "'path'", or "the standard input": how messages name the input. */
  const std::string& Name() const { return mName; }

  /**
   * Reads up to maxFrames interleaved frames, as floats in -1..1 for integer formats. Returns
   * the frames read (0 at the end) or -1 with `error` set.
   */
  int Read(float* interleaved, int maxFrames, std::string& error);

  /** Frames read so far. */
  long long NFramesRead() const { return mNFramesRead; }
  /** NaN and infinite samples read so far. */
  long long NNonFinite() const { return mNNonFinite; }
  /**
   * True when the file holds less audio than its header declares; complete once everything was
   * read.
   */
  bool IsTruncated() const;

private:
  sf_private_tag* mFile = nullptr;
  std::string mPath;
  std::string mName;
  int mSampleRate = 0;
  int mNChannels = 0;
  long long mNFrames = 0;
  long long mNFramesRead = 0;
  long long mNNonFinite = 0;
  bool mHeaderPromisesMore = false;
  bool mLengthKnown = false;
  bool mLengthMeasured = false;
};

class AudioFileWriter {
public:
  AudioFileWriter() = default;
  /** Drops the file unless Commit succeeded: the path keeps what it held. */
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  /** Checks `path` (OutputFile, "-" the standard output) and starts a file for audio in `format`.
   */
  bool Open(const std::string& path, int sampleRate, int nChannels, const OutputFormat& format,
            Existing existing, std::string& error);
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
  OutputFile mOutput;
};

} // namespace velmtool
