/*
 * Thin libsndfile wrappers that move a whole AudioData to or from a file in one call, as
 * interleaved floats, and report any failure as false.
 */
#include "AudioFiles.h"

#include <sndfile.h>

namespace velmtest {

bool WriteAudio(const std::string& path, const AudioData& data) {
  SF_INFO info{};
  info.samplerate = data.sampleRate;
  info.channels = data.nChannels;
  info.format = data.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  // Interleaved samples make one frame per channel group, so 10 samples in 2 channels give 5
  // frames.
  const sf_count_t frames = static_cast<sf_count_t>(data.samples.size()) / data.nChannels;
  const bool written = sf_writef_float(file, data.samples.data(), frames) == frames;
  // The file is closed even after a short write, and both steps must succeed.
  return sf_close(file) == 0 && written;
}

bool ReadAudio(const std::string& path, AudioData& data) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  data.sampleRate = info.samplerate;
  data.nChannels = info.channels;
  data.format = info.format;
  // The buffer is sized to frames times channels before the read fills it.
  data.samples.assign(static_cast<size_t>(info.frames) * info.channels, 0.0f);
  const bool read = sf_readf_float(file, data.samples.data(), info.frames) == info.frames;
  sf_close(file);
  return read;
}

} // namespace velmtest
