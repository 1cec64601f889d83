#pragma once
// Running the host program velm as a user does, and reading what it leaves behind: its output
// lines, saved states and pictures.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Subprocess.h"

namespace velmtest {

/** Runs velm with `args` and waits for it. */
ProcessResult Velm(const std::vector<std::string>& args);

/** The lines of `text`, without their line ends. */
std::vector<std::string> Lines(const std::string& text);

/** A whole file's bytes (none when it cannot be read). */
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

/** The plain values of a saved state file, in parameter index order. */
std::vector<double> StateValues(const std::string& path);

/** Width and height from a PNG's header chunk; (0, 0) when it has none. */
std::pair<int, int> PngSize(const std::string& path);

} // namespace velmtest
