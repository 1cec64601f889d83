#pragma once
// Registration of the host program's commands. Each command lives in its own source file and
// adds itself with a namespace-scope initialiser:
//   const bool kRegistered = velmtool::AddCommand("render", &SetUpRender);

#include <string>

#include <CLI/CLI.hpp>

namespace velmtool {

/** Exit statuses of the program. */
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the command could not do its work (a file, the plug-in)
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

/** Adds one command (its subcommand, options and callback) to the program. */
using CommandSetup = void (*)(CLI::App& app);

/** Records a command for RegisterCommands. Call during static initialisation; returns true. */
bool AddCommand(const char* name, CommandSetup setup);

/** Sets up every recorded command, in name order. */
void RegisterCommands(CLI::App& app);

/** The exit status set by the command that ran (0 on success). */
int ExitCode();
void SetExitCode(int code);

/** Prints "velm: <message>" as one line on stderr. */
void PrintMessage(const std::string& message);
/** Prints the message and sets the exit status. */
void Fail(const std::string& message, int exitCode = kExitFailure);

} // namespace velmtool
