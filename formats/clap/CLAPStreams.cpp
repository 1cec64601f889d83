/*
 * Repeats the host's stream calls until the whole buffer is written or the stream reports its end,
 * and treats a negative count or one larger than asked as a failure.
 */
#include "CLAPStreams.h"

#include <algorithm>

namespace velmclap {

namespace {
constexpr uint64_t kReadStepBytes = 4096;
} // namespace

bool WriteAll(const clap_ostream& stream, const void* data, uint64_t size) {
  if (!stream.write) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint64_t done = 0;
  while (done < size) {
    const int64_t n = stream.write(&stream, bytes + done, size - done);
    if (n <= 0 || static_cast<uint64_t>(n) > size - done) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

bool ReadAll(const clap_istream& stream, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!stream.read) return false;
  uint8_t step[kReadStepBytes];
  for (;;) {
    const int64_t n = stream.read(&stream, step, sizeof step);
    // A read of zero marks the end, so an empty stream returns true with bytes left empty.
    if (n == 0) return true;
    if (n < 0 || static_cast<uint64_t>(n) > sizeof step) return false;
    // The limit is checked before inserting, so bytes never grows past maxBytes.
    if (bytes.size() + static_cast<uint64_t>(n) > maxBytes) return false;
    bytes.insert(bytes.end(), step, step + n);
  }
}

} // namespace velmclap
