// velm: the host program. Loads the plug-in and renders, describes, validates and shows it.

#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "Commands.h"

namespace {

int Run(int argc, char** argv) {
  CLI::App app{"velm: host program for the VELM plug-in", "velm"};
  app.set_version_flag("--version", std::string("velm ") + VELM_VERSION);
  app.require_subcommand(1);
  velmtool::SetUpCommands(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line naming the option or argument at fault.
    velmtool::PrintMessage(e.what());
    return velmtool::kExitUsage;
  }
  return velmtool::ExitCode();
}

} // namespace

int main(int argc, char** argv) {
  // Commands report their own failures; what escapes them (memory exhausted, an error writing
  // the help text) still ends with one line and a failure status rather than an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    velmtool::PrintMessage(e.what());
  } catch (...) {
    velmtool::PrintMessage("unexpected internal error");
  }
  return velmtool::kExitFailure;
}
