// Fuzzes velm's reading of audio files (the path of velm render's input): any bytes as a file,
// opened, read to the end in blocks, with the truncation and non-finite sample bookkeeping; then
// the output format chosen for it, before reading (from the length the file measures) and after
// (from the frames read), for every container and sample format, with the promises the writer
// relies on: a length that fits a 32-bit header chooses WAV, an unknown one an RF64 that may
// become WAV, and a 32-bit container is never chosen for more than it can hold.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "AudioFile.h"
#include "OutputFormat.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr int kMaxChannels = 2;
constexpr const char* kBits[] = {"", "16", "24", "32f"};
constexpr velmtool::Container kContainers[] = {
    velmtool::Container::kWav, velmtool::Container::kFlac, velmtool::Container::kAiff};

void CheckFormatChoice(long long nFrames, int nChannels) {
  for (const velmtool::Container container : kContainers)
    for (const char* bits : kBits) {
      velmtool::OutputFormat format;
      format.container = container;
      std::string error;
      if (!velmtool::CompleteOutputFormat(bits, nFrames, nChannels, format, error)) continue;
      const bool known = nFrames != velmtool::kUnknownFrames;
      if (container == velmtool::Container::kWav &&
          format.rf64Downgrade != (format.container == velmtool::Container::kRf64 && !known))
        __builtin_trap();
      if (known && nFrames > format.MaxDataBytes() / (nChannels * format.BytesPerSample()))
        __builtin_trap();
    }
}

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
      CheckFormatChoice(reader.NFramesMeasured(), reader.NChannels());
      CheckFormatChoice(reader.NFramesRead(), reader.NChannels());
    }
  }
  close(fd);
  return 0;
}
