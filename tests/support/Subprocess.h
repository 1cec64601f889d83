#pragma once
// Runs a program and collects its exit status and output, for tests of command-line tools.

#include <string>
#include <sys/types.h>
#include <vector>

namespace velmtest {

struct ProcessResult {
  int exitCode = -1; // -1 when the program could not run or died from a signal
  std::string out;   // standard output
  std::string err;   // standard error
};

/**
 * Runs `program` with `args` (not counting argv[0]) and waits for it, in `workingDir` when it is
 * not empty. No shell involved.
 */
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir = "");

/**
 * Starts `program` with `args` (not counting argv[0]) without waiting for it, its standard output
 * (and standard error when `silenceErrors`) going to /dev/null. The child's pid, or -1.
 */
pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   bool silenceErrors);

/** A fresh directory under the system's temporary folder, removed with its contents. */
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }
  /** Names of the entries in the directory, hidden ones included, sorted. */
  std::vector<std::string> List() const;

private:
  std::string mPath;
};

} // namespace velmtest
