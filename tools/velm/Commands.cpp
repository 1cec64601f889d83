/*
 * Keeps a process-wide list of commands filled by static initialisers and installs them on the CLI
 * application in name order. It also holds the exit status that a command sets through Fail or
 * SetExitCode.
 */
#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace velmtool {

namespace {

struct CommandEntry {
  const char* name;
  CommandSetup setup;
};

// Function-local, so commands may register from any translation unit's static initialisers.
std::vector<CommandEntry>& Registry() {
  static std::vector<CommandEntry> entries;
  return entries;
}

int gExitCode = kExitOk;

} // namespace

bool AddCommand(const char* name, CommandSetup setup) {
  Registry().push_back({name, setup});
  return true;
}

void RegisterCommands(CLI::App& app) {
  // Sorting a copy leaves the registry in registration order. Name order keeps the subcommand
  // order independent of the unspecified order of static initialisation across translation units.
  std::vector<CommandEntry> entries = Registry();
  std::sort(entries.begin(), entries.end(), [](const CommandEntry& a, const CommandEntry& b) {
    return std::string_view(a.name) < std::string_view(b.name);
  });
  for (const CommandEntry& entry : entries)
    entry.setup(app);
}

int ExitCode() {
  return gExitCode;
}
void SetExitCode(int code) {
  gExitCode = code;
}

void PrintMessage(const std::string& message) {
  std::fprintf(stderr, "velm: %s\n", message.c_str());
}

void Fail(const std::string& message, int exitCode) {
  PrintMessage(message);
  SetExitCode(exitCode);
}

} // namespace velmtool
