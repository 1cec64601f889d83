#pragma once
// Saved state files: the data bytes of the instance's chunk, nothing else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmtool {

class PluginHost;

/** A state is a few dozen bytes; a file larger than this is refused unread. */
inline constexpr size_t kMaxStateFileBytes = 64 * 1024;

/**
 * Reads a state file, at most kMaxStateFileBytes (so a device or a huge file fails fast). False
 * with `error` naming the file when it cannot be read or is larger.
 */
bool ReadStateFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

/**
 * Reads a state file and restores it into `host`'s instance. A size other than the instance's
 * own state is restored all the same (the instance's restore takes what is there) with a
 * warning naming the file.
 */
bool RestoreStateFile(PluginHost& host, const std::string& path, std::string& error);

/** Writes a state file; it appears complete or not at all (OutputFile). */
bool WriteStateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace velmtool
