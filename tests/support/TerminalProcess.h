#pragma once
// Runs a program whose standard error is a pseudo-terminal, as when a user runs it by hand, and
// collects what it wrote there (with the terminal's "\r\n" line ends).

#include <string>
#include <vector>

#include "Subprocess.h"

namespace velmtest {

/** Like RunProcess, but stderr is the slave side of a fresh pseudo-terminal. */
ProcessResult RunWithTerminalStderr(const std::string& program,
                                    const std::vector<std::string>& args);

} // namespace velmtest
