#pragma once
// Host calls from several threads at once, as hosts make them: one thread renders while another
// changes parameters (the master bypass and every plug-in parameter) and a third restores and
// saves states: good, short, long, empty and garbage chunks. Shared by the validator and the
// threaded tests (which also run it under ThreadSanitizer).

#include <string>

#include "ModuleInstance.h"

namespace hostkit {

/**
 * Runs the scenario on `instance`, opened for two channels. "" when every output sample was
 * finite and every parameter ended in its range; otherwise what went wrong.
 */
std::string RunConcurrentCalls(ModuleInstance& instance);

} // namespace hostkit
