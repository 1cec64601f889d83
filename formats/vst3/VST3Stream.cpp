/*
 * Reads and writes a host's stream in full, looping because each stream call may move fewer bytes
 * than asked. Reads stop at the first short or failed call; writes fail as soon as a call makes no
 * progress.
 */
#include "VST3Stream.h"

#include <algorithm>

namespace velmvst3 {

namespace {
constexpr int kReadStep = 4096; // bytes asked for per call
}

void ReadAll(Steinberg::IBStream& stream, int maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  while (static_cast<int>(bytes.size()) < maxBytes) {
    // The last step asks only for what is left: with maxBytes 10000, the steps ask for 4096, 4096,
    // then 1808.
    const int want = std::min(kReadStep, maxBytes - static_cast<int>(bytes.size()));
    const size_t at = bytes.size();
    bytes.resize(at + static_cast<size_t>(want));
    Steinberg::int32 got = 0;
    const Steinberg::tresult result = stream.read(bytes.data() + at, want, &got);
    // A reported count outside 0..want would otherwise grow the buffer past what was read, or
    // shrink it below earlier data.
    got = std::clamp<Steinberg::int32>(got, 0, want);
    bytes.resize(at + static_cast<size_t>(got));
    // A zero count is taken as the end of the stream, so a stream that keeps answering kResultOk
    // with nothing ends the loop.
    if (result != Steinberg::kResultOk || got == 0) break;
  }
}

bool WriteAll(Steinberg::IBStream& stream, const uint8_t* data, int size) {
  int done = 0;
  while (done < size) {
    Steinberg::int32 wrote = 0;
    const Steinberg::tresult result =
        stream.write(const_cast<uint8_t*>(data + done), size - done, &wrote);
    // Without the check on zero progress, a stream that accepts nothing would loop forever.
    if (result != Steinberg::kResultOk || wrote <= 0) return false;
    done += std::min(wrote, size - done);
  }
  return true;
}

} // namespace velmvst3
