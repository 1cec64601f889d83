#include "AudioFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmtool {

namespace {

constexpr int kMaxChannels = 2;

// The temporary file being written, so an interrupted run removes it. One at a time; the
// signal handler reads only this fixed buffer.
char gTempPathForSignals[4096] = {};

extern "C" void RemoveTempAndExit(int signal) {
  if (gTempPathForSignals[0] != '\0') unlink(gTempPathForSignals);
  _exit(128 + signal);
}

void WatchTempFile(const std::string& path) {
  if (path.size() >= sizeof gTempPathForSignals) return;
  std::memcpy(gTempPathForSignals, path.c_str(), path.size() + 1);
  std::signal(SIGINT, RemoveTempAndExit);
  std::signal(SIGTERM, RemoveTempAndExit);
  std::signal(SIGHUP, RemoveTempAndExit);
}

void UnwatchTempFile() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  gTempPathForSignals[0] = '\0';
}

// "<dir>/.<name>.XXXXXX": same directory, so the final rename stays on one file system.
std::string TempTemplateFor(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + name + ".XXXXXX";
}

// mkstemp creates the file readable by its owner only; give it the usual permissions.
void ApplyDefaultPermissions(int fd) {
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

std::string LibraryError(SNDFILE* file) {
  return sf_strerror(file);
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
  SF_INFO info{};
  mFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!mFile) {
    error = "cannot read '" + path + "': " + LibraryError(nullptr);
    return false;
  }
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
  return static_cast<int>(n);
}

AudioFileWriter::~AudioFileWriter() {
  Discard();
}

bool AudioFileWriter::Open(const std::string& path, int sampleRate, int nChannels,
                           const OutputFormat& format, std::string& error) {
  mPath = path;
  std::string temp = TempTemplateFor(path);
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  mTempPath = temp;
  WatchTempFile(mTempPath);
  ApplyDefaultPermissions(fd);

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
  if (std::rename(mTempPath.c_str(), mPath.c_str()) != 0) {
    error = "cannot write '" + mPath + "': " + std::strerror(errno);
    Discard();
    return false;
  }
  mTempPath.clear();
  UnwatchTempFile();
  return true;
}

void AudioFileWriter::Discard() {
  mEncoder.Abandon();
  if (!mTempPath.empty()) {
    unlink(mTempPath.c_str());
    mTempPath.clear();
    UnwatchTempFile();
  }
}

} // namespace velmtool
