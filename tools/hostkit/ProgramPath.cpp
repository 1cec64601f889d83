/*
 * Resolves files against the directory of the running executable, found through /proc/self/exe,
 * trying each candidate in order and returning the first that exists.
 */
#include "ProgramPath.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

namespace hostkit {

std::string FindBesideProgram(std::initializer_list<const char*> fromProgramDir) {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // When the link cannot be read, the first candidate is returned as given, relative to the
  // current directory rather than the program's.
  if (n <= 0) return *fromProgramDir.begin();
  exe[n] = '\0';
  const std::filesystem::path bin = std::filesystem::path(exe).parent_path();
  for (const char* relative : fromProgramDir) {
    const std::filesystem::path path = (bin / relative).lexically_normal();
    std::error_code error;
    if (std::filesystem::exists(path, error)) return path.string();
  }
  return (bin / *fromProgramDir.begin()).lexically_normal().string();
}

} // namespace hostkit
