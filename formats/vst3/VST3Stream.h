#pragma once
// Whole reads and writes on a host's stream, which may move fewer bytes per call than asked.

#include <cstdint>
#include <vector>

#include "pluginterfaces/base/ibstream.h"

namespace velmvst3 {

/** Reads up to `maxBytes` (until the stream ends or fails) into `bytes`. Main thread. */
void ReadAll(Steinberg::IBStream& stream, int maxBytes, std::vector<uint8_t>& bytes);
/** Writes all `size` bytes; false when the stream stops taking them. */
bool WriteAll(Steinberg::IBStream& stream, const uint8_t* data, int size);

} // namespace velmvst3
