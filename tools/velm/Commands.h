#pragma once
// Registration of the host program's commands. Each command lives in its own source file and
// adds itself here.

#include <CLI/CLI.hpp>

namespace velmtool {

void RegisterCommands(CLI::App& app);

/** The exit status set by the command that ran (0 on success). */
int ExitCode();
void SetExitCode(int code);

} // namespace velmtool
