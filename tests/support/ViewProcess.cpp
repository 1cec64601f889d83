/*
 * Starts a program with posix_spawn, its standard input from /dev/null, its standard output into a
 * pipe this object reads, and its standard error into a file in its own temporary directory.
 * ReadOutput polls the pipe and splits what arrives into whole lines, keeping an unfinished tail
 * in mPartial; WaitForLine and Wait both drive it until a deadline. Wait reaps the child with a
 * non-blocking waitpid, and the destructor kills and reaps a child that was never seen to exit.
 */
#include "ViewProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmtest {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kExitPollMs = 10;
} // namespace

ViewProcess::ViewProcess(const std::string& program, const std::vector<std::string>& args) {
  int fds[2];
  // If no pipe can be made, mPid stays -1 and Started answers false.
  if (pipe(fds) != 0) return;
  // The read end is close-on-exec so the child does not keep it open.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string errPath = mDir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // After the dup2 the child closes its copy of the original write end, leaving its standard
  // output as the pipe's only writer in the child.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A failed spawn sets mPid to -1 so Started answers false and the destructor does not kill
  // anything.
  if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read returns 0 once the child's output closes, instead
  // of waiting forever.
  close(fds[1]);
  mOut = fds[0];
}

ViewProcess::~ViewProcess() {
  if (Started() && !mExited) {
    kill(mPid, SIGKILL);
    int status = 0;
    waitpid(mPid, &status, 0);
  }
  if (mOut >= 0) close(mOut);
}

bool ViewProcess::ReadOutput(int timeoutMs) {
  pollfd ready{mOut, POLLIN, 0};
  // A poll timeout or error answers true: nothing was read, but the output has not ended.
  if (poll(&ready, 1, timeoutMs) <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(mOut, buffer, sizeof buffer);
  // A read of 0 means the child closed its output; a read error ends reading the same way.
  if (n <= 0) return false;
  mPartial.append(buffer, static_cast<size_t>(n));
  // Example: "ab\ncd" adds the line "ab" and leaves "cd" in mPartial until its '\n' arrives.
  for (size_t end; (end = mPartial.find('\n')) != std::string::npos;) {
    mLines.push_back(mPartial.substr(0, end));
    mPartial.erase(0, end + 1);
  }
  return true;
}

bool ViewProcess::WaitForLine(const std::string& line, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // checked lets each line, including lines read before this call, be compared only once across
  // rounds.
  size_t checked = 0;
  while (true) {
    for (; checked < mLines.size(); ++checked)
      if (mLines[checked] == line) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Gives up at the deadline or at the end of output; otherwise waits for more with the time
    // left.
    if (left <= 0 || !ReadOutput(static_cast<int>(left))) return false;
  }
}

int ViewProcess::Wait(int timeoutMs) {
  // After an exit the saved code comes back at once; a process that never started gives -1.
  if (!Started() || mExited) return mExitCode;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    // Draining the pipe while waiting keeps the child from blocking on a full pipe and so never
    // exiting.
    ReadOutput(0); // keeps the pipe drained
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
      mExited = true;
      // A child ended by a signal gives -1, the same as one still running.
      mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pollfd ready{mOut, POLLIN, 0};
      while (poll(&ready, 1, 0) > 0 && ReadOutput(0)) { // the rest, up to the end of the pipe
      }
      return mExitCode;
    }
    // On timeout mExited stays false, so the destructor will kill the child.
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kExitPollMs));
  }
}

std::string ViewProcess::Errors() const {
  // Reads the file as it stands, so a still running child may have written only part of its
  // errors.
  std::ifstream in(mDir / "stderr");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace velmtest
