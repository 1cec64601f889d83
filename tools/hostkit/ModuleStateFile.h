#pragma once
// Saved state files: the data bytes of the instance's chunk, nothing else.

#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

/** Reads a state file. False with `error` naming the file when it cannot be read. */
bool ReadStateFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

/** Writes a state file under a temporary name and renames it when complete. */
bool WriteStateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace hostkit
