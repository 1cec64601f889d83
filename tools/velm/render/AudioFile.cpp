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
  // The system's reason (missing, no permission) reads better than the library's wrapper.
  if (access(path.c_str(), R_OK) != 0) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "cannot read '" + path + "': it is a directory";
    return false;
  }
  SF_INFO info{};
  mFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!mFile) {
    error = "cannot read '" + path + "': " + LibraryError(nullptr);
    return false;
  }
  mHeaderPromisesMore = HeaderPromisesMore(mFile);
  mSampleRate = info.samplerate;
  mNChannels = info.channels;
  mNFrames = info.frames;
  if (mNChannels < 1 || mNChannels > kMaxChannels) {
    error = "'" + path + "' has " + std::to_string(mNChannels) +
            " channels; only mono and stereo files can be processed";
    return false;
  }
  if (mNFrames <= 0) {
    error = "'" + path + "' holds no audio";
    return false;
  }
  if (mSampleRate <= 0) {
    error = "'" + path + "' has no valid sample rate";
    return false;
  }
  return true;
}

int AudioFileReader::Read(float* interleaved, int maxFrames, std::string& error) {
  const sf_count_t n = sf_readf_float(mFile, interleaved, maxFrames);
  if (n == 0 && sf_error(mFile) != SF_ERR_NO_ERROR) {
    error = "error reading '" + mPath + "': " + LibraryError(mFile);
    return -1;
  }
  mNFramesRead += n;
  for (sf_count_t i = 0; i < n * mNChannels; ++i)
    if (!std::isfinite(interleaved[i])) ++mNNonFinite;
  return static_cast<int>(n);
}

bool AudioFileReader::IsTruncated() const {
  return mHeaderPromisesMore || mNFramesRead < mNFrames;
}

AudioFileWriter::~AudioFileWriter() {
  Discard();
}

bool AudioFileWriter::Open(const std::string& path, int sampleRate, int nChannels,
                           const OutputFormat& format, std::string& error) {
  mPath = path;
  if (!mOutput.Open(path, error)) return false;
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
