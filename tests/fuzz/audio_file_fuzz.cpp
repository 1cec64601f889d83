// Fuzzes velm's reading of audio files (the path of velm render's input): any bytes as a file,
// opened, read to the end in blocks, with the truncation and non-finite sample bookkeeping.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "AudioFile.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr int kMaxChannels = 2;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An in-memory file with a path, as the reader opens files by name.
  const int fd = memfd_create("audio", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  {
    velmtool::AudioFileReader reader;
    std::string error;
    if (reader.Open(path, error)) {
      std::vector<float> block(static_cast<size_t>(kBlockFrames) * kMaxChannels);
      long long total = 0;
      for (int n; (n = reader.Read(block.data(), kBlockFrames, error)) > 0;)
        total += n;
      if (total != reader.NFramesRead() || reader.NNonFinite() > total * reader.NChannels())
        __builtin_trap();
      (void)reader.IsTruncated();
    }
  }
  close(fd);
  return 0;
}
