/*
 * Wraps a libsndfile handle opened on a given descriptor. Open checks the format and sets up size
 * accounting and, for integer formats, a quantizer. Write checks the running byte count against
 * the format's limit before converting and writing frames. Close syncs and reports errors, while
 * Abandon and the destructor close quietly.
 */
#include "AudioEncoder.h"

#include <sndfile.h>
#include <unistd.h>

namespace velmtool {

AudioEncoder::~AudioEncoder() {
  Abandon();
}

bool AudioEncoder::Open(int fd, const std::string& name, int sampleRate, int nChannels,
                        const OutputFormat& format, std::string& error) {
  mName = name;
  mNChannels = nChannels;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = nChannels;
  info.format = format.SndfileFormat();
  if (!sf_format_check(&info)) {
    error = "cannot write '" + name + "': the format cannot hold " + std::to_string(nChannels) +
            " channels at " + std::to_string(sampleRate) + " Hz";
    // Open owns fd from the start: a failure closes it here, and after success libsndfile closes
    // it with the file (SF_TRUE).
    close(fd);
    return false;
  }
  mFile = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (!mFile) {
    // With a null handle, sf_strerror gives the most recent error, here that of the failed open.
    error = "cannot write '" + name + "': " + sf_strerror(nullptr);
    close(fd);
    return false;
  }
  // The PEAK chunk of float files carries the time of writing.
  sf_command(mFile, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  // RF64 auto-downgrade has libsndfile keep a plain WAV header while the data stays small enough.
  if (format.rf64Downgrade) sf_command(mFile, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  // These are bytes as stored, so 2 channels of 24-bit give 6 per frame.
  mBytesPerFrame = static_cast<long long>(nChannels) * format.BytesPerSample();
  mMaxDataBytes = format.MaxDataBytes();
  mDataBytes = 0;
  if (format.IsInteger())
    mQuantizer = std::make_unique<SampleQuantizer>(format.IntegerBits(), format.dither);
  return true;
}

bool AudioEncoder::Write(const float* interleaved, long long nFrames, std::string& error) {
  // A header of 32-bit sizes cannot describe more: refuse rather than write a broken file.
  if (nFrames > (mMaxDataBytes - mDataBytes) / mBytesPerFrame) {
    error = "cannot write '" + mName +
            "': the audio outgrows what its format can hold (4 GiB); write .wav (RF64) or .flac";
    return false;
  }
  mDataBytes += nFrames * mBytesPerFrame;
  sf_count_t written = 0;
  if (mQuantizer) {
    const size_t nSamples = static_cast<size_t>(nFrames) * mNChannels;
    // The integer buffer only grows, and it is reused by later calls.
    if (mIntegers.size() < nSamples) mIntegers.resize(nSamples);
    mQuantizer->Quantize(interleaved, mIntegers.data(), static_cast<long long>(nSamples));
    written = sf_writef_int(mFile, mIntegers.data(), nFrames);
  } else {
    written = sf_writef_float(mFile, interleaved, nFrames);
  }
  if (written != nFrames) {
    error = "error writing '" + mName + "': " + sf_strerror(mFile);
    return false;
  }
  return true;
}

bool AudioEncoder::Close(std::string& error) {
  // Closing a never-opened or abandoned encoder fails with no library reason.
  if (!mFile) {
    error = "cannot write '" + mName + "'";
    return false;
  }
  sf_write_sync(mFile);
  const int result = sf_close(mFile);
  mFile = nullptr;
  if (result != 0) {
    error = "error writing '" + mName + "': " + sf_error_number(result);
    return false;
  }
  return true;
}

void AudioEncoder::Abandon() {
  if (mFile) sf_close(mFile);
  mFile = nullptr;
}

} // namespace velmtool
