/*
 * Runs a program whose standard error is a pseudo-terminal, so it writes as if to a terminal. Its
 * stdin comes from /dev/null and its stdout goes to a file in a TempDir. The parent drains the
 * master side into result.err until the read fails, then reaps the child and reads the stdout
 * file. exitCode stays -1 when openpty or the spawn fails, or when the child dies by signal.
 */
#include "TerminalProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmtest {

ProcessResult RunWithTerminalStderr(const std::string& program,
                                    const std::vector<std::string>& args) {
  ProcessResult result;
  int master = -1, slave = -1;
  // If openpty fails, no child is started.
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  TempDir capture;
  const std::string outPath = capture / "stdout";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The slave becomes the child's stderr, and the child then closes its inherited copies of both
  // pty ends.
  posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, master);
  posix_spawn_file_actions_addclose(&actions, slave);

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its slave copy at once, so after the child exits no writer remains and the
  // read below ends.
  close(slave);
  if (spawned != 0) {
    close(master);
    return result;
  }
  // Read until the program's side closes (EIO), so it never blocks on a full terminal buffer.
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0)
      result.err.append(buf, static_cast<size_t>(n));
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  close(master);
  int status = 0;
  // The child is reaped only after draining, retrying when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::ifstream out(outPath, std::ios::binary);
  std::ostringstream text;
  text << out.rdbuf();
  result.out = text.str();
  return result;
}

} // namespace velmtest
