#pragma once
// Reading and writing audio files in tests (libsndfile).

#include <string>
#include <vector>

namespace velmtest {

struct AudioData {
  int sampleRate = 0; // Hz
  int nChannels = 0;
  int format = 0;             // libsndfile format word
  std::vector<float> samples; // interleaved
};

/** Writes `data` with its format (e.g. SF_FORMAT_WAV | SF_FORMAT_FLOAT). False on failure. */
bool WriteAudio(const std::string& path, const AudioData& data);
/** Reads a whole file. False when it cannot be read. */
bool ReadAudio(const std::string& path, AudioData& data);

} // namespace velmtest
