/*
 * Keeps the run's exit status and an optional message sink in file-level state, and registers
 * every subcommand with the CLI app. PrintMessage and Fail are the shared way to report: while a
 * ScopedMessageSink lives, messages go to its sink; otherwise they go to stderr as one line.
 */
#include "Commands.h"

#include <cstdio>

namespace velmtool {

namespace {
int gExitCode = kExitOk;
std::function<void(const std::string&)> gMessageSink;
} // namespace

int ExitCode() {
  return gExitCode;
}
void SetExitCode(int code) {
  gExitCode = code;
}

void PrintMessage(const std::string& message) {
  if (gMessageSink)
    gMessageSink(message);
  else
    std::fprintf(stderr, "velm: %s\n", message.c_str());
}

ScopedMessageSink::ScopedMessageSink(std::function<void(const std::string&)> sink) {
  gMessageSink = std::move(sink);
}

// Clears rather than restores: once any sink is destroyed, messages go to stderr again.
ScopedMessageSink::~ScopedMessageSink() {
  gMessageSink = nullptr;
}

void Fail(const std::string& message, int exitCode) {
  PrintMessage(message);
  SetExitCode(exitCode);
}

void SetUpCommands(CLI::App& app) {
  SetUpDemoSignal(app);
  SetUpDescribe(app);
  SetUpEditor(app);
  SetUpPresets(app);
  SetUpRender(app);
  SetUpResponse(app);
  SetUpValidate(app);
}

} // namespace velmtool
