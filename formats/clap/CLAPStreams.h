#pragma once
// Whole transfers over the host's state streams, which may move fewer bytes than asked.

#include <cstdint>
#include <vector>

#include "api/ClapState.h"

namespace velmclap {

/** Writes all `size` bytes. False when the stream fails or stops taking bytes. */
bool WriteAll(const clap_ostream& stream, const void* data, uint64_t size);
/**
 * Reads to the end of the stream into `bytes`. False when the stream fails or holds more than
 * `maxBytes`.
 */
bool ReadAll(const clap_istream& stream, uint64_t maxBytes, std::vector<uint8_t>& bytes);

} // namespace velmclap
