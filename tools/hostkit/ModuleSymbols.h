#pragma once
// The names a shared object exports: the defined global and weak symbols of its dynamic symbol
// table, read from the ELF file itself.

#include <string>
#include <vector>

namespace hostkit {

/** Sorted names; empty (with `error` set) when the file is not a 64-bit ELF object. */
std::vector<std::string> ExportedSymbols(const std::string& path, std::string& error);

} // namespace hostkit
