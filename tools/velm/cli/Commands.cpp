#include "Commands.h"

#include <cstdio>

namespace velmtool {

namespace {
int gExitCode = kExitOk;
} // namespace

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
