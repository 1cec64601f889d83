#pragma once
// Saved state files: the data bytes of the instance's chunk, nothing else. (velm writes them
// through its output files, which appear complete or not at all.)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

/** A state is a few dozen bytes; a file larger than this is refused unread. */
inline constexpr size_t kMaxStateFileBytes = 64 * 1024;

/**
 * Reads a state file, at most kMaxStateFileBytes (so a device or a huge file fails fast). False
 * with `error` naming the file when it cannot be read or is larger.
 */
bool ReadStateFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

} // namespace hostkit
