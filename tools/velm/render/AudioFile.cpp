#include "AudioFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sndfile.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace velmtool {

namespace {

constexpr int kMaxChannels = 2;

std::string LibraryError(SNDFILE* file) {
  return sf_strerror(file);
}

// libsndfile shortens a file whose audio chunk claims more bytes than the file holds, and says so
// only in its log: "data : 9600 (should be 500)" (WAV, RF64), "SSND : ..." (AIFF).
bool HeaderPromisesMore(SNDFILE* file) {
  char log[8192] = "";
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if ((line.starts_with("data") || line.starts_with("SSND")) &&
        line.find("should be") != std::string::npos)
      return true;
  return false;
}

} // namespace

AudioFileReader::~AudioFileReader() {
  if (mFile) sf_close(mFile);
}

bool AudioFileReader::Open(const std::string& path, std::string& error) {
  mPath = path;
  const bool fromStdin = path == kStdioPath;
  mName = fromStdin ? "the standard input" : "'" + path + "'";
  SF_INFO info{};
  struct stat st {};
  if (fromStdin) {
    if (isatty(STDIN_FILENO) == 1) {
      error = "the standard input is a terminal: pipe the audio in (... | velm render - OUT)";
      return false;
    }
    mFile = sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE);
    fstat(STDIN_FILENO, &st);
  } else {
    // The system's reason (missing, no permission) reads better than the library's wrapper.
    if (access(path.c_str(), R_OK) != 0) {
      error = "cannot read " + mName + ": " + std::strerror(errno);
      return false;
    }
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      error = "cannot read " + mName + ": it is a directory";
      return false;
    }
    mFile = sf_open(path.c_str(), SFM_READ, &info);
  }
  if (!mFile) {
    error = "cannot read " + mName + ": " + LibraryError(nullptr);
    return false;
  }
  mHeaderPromisesMore = HeaderPromisesMore(mFile);
  mSampleRate = info.samplerate;
  mNChannels = info.channels;
  mNFrames = info.frames;
  // A pipe's header may give any length (streaming writers put the largest), and a stream's
  // header none (SF_COUNT_MAX): only the audio read tells then.
  mLengthKnown = S_ISREG(st.st_mode) && mNFrames > 0 && mNFrames != SF_COUNT_MAX;
  const int major = info.format & SF_FORMAT_TYPEMASK;
  mLengthMeasured =
      mLengthKnown && major != SF_FORMAT_FLAC && major != SF_FORMAT_OGG && major != SF_FORMAT_MPEG;
  if (mNChannels < 1 || mNChannels > kMaxChannels) {
    error = mName + " has " + std::to_string(mNChannels) +
            " channels; only mono and stereo files can be processed";
    return false;
  }
  if (mNFrames <= 0) {
    error = mName + " holds no audio";
    return false;
  }
  if (mSampleRate <= 0) {
    error = mName + " has no valid sample rate";
    return false;
  }
  return true;
}

int AudioFileReader::Read(float* interleaved, int maxFrames, std::string& error) {
  const sf_count_t n = sf_readf_float(mFile, interleaved, maxFrames);
  if (n == 0 && sf_error(mFile) != SF_ERR_NO_ERROR) {
    error = "error reading " + mName + ": " + LibraryError(mFile);
    return -1;
  }
  mNFramesRead += n;
  for (sf_count_t i = 0; i < n * mNChannels; ++i)
    if (!std::isfinite(interleaved[i])) ++mNNonFinite;
  return static_cast<int>(n);
}

bool AudioFileReader::IsTruncated() const {
  return mHeaderPromisesMore || (mLengthKnown && mNFramesRead < mNFrames);
}

AudioFileWriter::~AudioFileWriter() {
  Discard();
}

bool AudioFileWriter::Open(const std::string& path, int sampleRate, int nChannels,
                           const OutputFormat& format, Existing existing, std::string& error) {
  mPath = path;
  if (!mOutput.Open(path, error, "", existing)) return false;
  // The encoder takes its own descriptor: the output keeps and closes the one it opened.
  const int fd = dup(mOutput.Fd());
  if (fd < 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    Discard();
    return false;
  }
  if (!mEncoder.Open(fd, path, sampleRate, nChannels, format, error)) {
    Discard();
    return false;
  }
  return true;
}

bool AudioFileWriter::Write(const float* interleaved, long long nFrames, std::string& error) {
  return mEncoder.Write(interleaved, nFrames, error);
}

bool AudioFileWriter::Commit(std::string& error) {
  if (!mEncoder.Close(error)) {
    Discard();
    return false;
  }
  return mOutput.Commit(error);
}

void AudioFileWriter::Discard() {
  mEncoder.Abandon();
  mOutput.Discard();
}

} // namespace velmtool
