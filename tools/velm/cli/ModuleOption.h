#pragma once
// The --module option of the commands that load the plug-in module.

#include <string>

#include <CLI/CLI.hpp>

namespace velmtool {

/** Adds --module PATH to `command`; empty means the bundle built or installed with velm. */
inline void AddModuleOption(CLI::App& command, std::string& modulePath) {
  command.add_option("--module", modulePath, "plug-in module to load (default: velm's own bundle)")
      ->type_name("PATH");
}

} // namespace velmtool
