#pragma once
// Files that are found from the running program's own location, as built or installed.

#include <initializer_list>
#include <string>

namespace hostkit {

/**
 * The first of `fromProgramDir` (paths relative to the folder of this program) that exists, or
 * the first one when none does (what a missing build leaves out).
 */
std::string FindBesideProgram(std::initializer_list<const char*> fromProgramDir);

} // namespace hostkit
