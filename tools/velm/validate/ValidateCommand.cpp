// velm validate [--module PATH]: checks a plug-in module the way a host would find its faults,
// one line per check and a last line "N passed, N failed". Exits non-zero on any failure.

#include <memory>
#include <string>

#include "Commands.h"
#include "ModuleConnection.h"
#include "ModuleOption.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

void Validate(const std::string& modulePathOption) {
  const std::string modulePath =
      modulePathOption.empty() ? hostkit::DefaultModulePath() : modulePathOption;
  ValidateReport report;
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
  auto modulePath = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("validate", "Check a plug-in module as a host would");
  AddModuleOption(*cmd, *modulePath);
  cmd->callback([modulePath] { Validate(*modulePath); });
}

} // namespace velmtool
