#pragma once
// A program running in the background for end-to-end tests: its standard output read line by
// line while it runs, its standard error kept in a file, killed if it is still running when the
// object goes. It inherits the test's environment ($DISPLAY included).

#include <string>
#include <sys/types.h>
#include <vector>

#include "Subprocess.h"

namespace velmtest {

class ViewProcess {
public:
  ViewProcess(const std::string& program, const std::vector<std::string>& args);
  ~ViewProcess();
  ViewProcess(const ViewProcess&) = delete;
  ViewProcess& operator=(const ViewProcess&) = delete;

  bool Started() const { return mPid > 0; }

  /** Waits up to `timeoutMs` for a whole line of output equal to `line`. */
  bool WaitForLine(const std::string& line, int timeoutMs);
  /** The whole lines of output read so far. */
  const std::vector<std::string>& Lines() const { return mLines; }

  /** Waits up to `timeoutMs` for the program to end: its exit code, or -1 (running, signalled). */
  int Wait(int timeoutMs);
  /** What it wrote on standard error so far. */
  std::string Errors() const;

private:
  /** Reads what output is there, waiting up to `timeoutMs` for some; false at its end. */
  bool ReadOutput(int timeoutMs);

  TempDir mDir;
  pid_t mPid = -1;
  int mOut = -1; // read end of the output pipe
  std::string mPartial;
  std::vector<std::string> mLines;
  int mExitCode = -1;
  bool mExited = false;
};

} // namespace velmtest
