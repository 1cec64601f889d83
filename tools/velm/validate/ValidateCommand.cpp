// velm validate [--json] [--module PATH]: checks a plug-in module the way a host would find its
// faults, one line per check and a last line "N passed, N failed" (or one JSON document). Exits
// non-zero on any failure.

#include <memory>
#include <string>

#include "Commands.h"
#include "ModuleConnection.h"
#include "ModuleOption.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

struct ValidateArgs {
  std::string modulePath;
  bool json = false;
};

void Validate(const ValidateArgs& args) {
  const std::string modulePath =
      args.modulePath.empty() ? hostkit::DefaultModulePath() : args.modulePath;
  ValidateReport report(args.json);
  std::string error;
  std::shared_ptr<hostkit::ModuleConnection> connection =
      hostkit::ModuleConnection::Get(modulePath, error);
  if (report.Check("module loads: " + modulePath, connection != nullptr, error)) {
    ValidateContext context{modulePath, connection, report};
    ValidateModuleDescription(context);
    // Everything else needs instances, which a module that did not describe itself cannot give.
    if (report.Check("module can make instances",
                     connection->RegisterResult() == AAX_SUCCESS && connection->Effect())) {
      ValidateParameters(context);
      ValidateChunks(context);
      ValidateRendering(context);
      ValidateConcurrency(context);
    }
  }
  report.PrintSummary();
  if (report.Failed() > 0) SetExitCode(kExitFailure);
}

} // namespace

void SetUpValidate(CLI::App& app) {
  auto args = std::make_shared<ValidateArgs>();
  CLI::App* cmd = app.add_subcommand("validate", "Check a plug-in module as a host would");
  cmd->add_flag("--json", args->json, "print one JSON document instead of lines");
  AddModuleOption(*cmd, args->modulePath);
  cmd->callback([args] { Validate(*args); });
}

} // namespace velmtool
