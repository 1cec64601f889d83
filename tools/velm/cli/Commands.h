#pragma once
// The host program's commands and what they share: exit statuses and one-line messages. Each
// command adds its subcommand, options and callback to the program with its SetUp function.

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace velmtool {

/** Exit statuses of the program. */
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the command could not do its work (a file, the plug-in)
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

void SetUpDemoSignal(CLI::App& app); // render/
void SetUpDescribe(CLI::App& app);   // describe/
void SetUpEditor(CLI::App& app);     // editor/
void SetUpPresets(CLI::App& app);    // presets/
void SetUpRender(CLI::App& app);     // render/
void SetUpResponse(CLI::App& app);   // response/
void SetUpValidate(CLI::App& app);   // validate/

/** Adds every command to the program, in name order as the help lists them. */
void SetUpCommands(CLI::App& app);

/** The exit status set by the command that ran (0 on success). */
int ExitCode();
void SetExitCode(int code);

/** Prints "velm: <message>" as one line on stderr (through the message sink while one is set). */
void PrintMessage(const std::string& message);

/**
 * While it lives, PrintMessage hands its messages to `sink` (a progress line that must end before
 * a message is printed). Create and destroy it while no other thread prints.
 */
class ScopedMessageSink {
public:
  explicit ScopedMessageSink(std::function<void(const std::string&)> sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;
};
/** Prints the message and sets the exit status. */
void Fail(const std::string& message, int exitCode = kExitFailure);

} // namespace velmtool
