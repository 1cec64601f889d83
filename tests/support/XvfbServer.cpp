#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include "Subprocess.h"


namespace velmtest {

namespace {

/** Reads the display number that Xvfb writes to `fd` once it accepts connections. */
std::string ReadDisplayNumber(int fd, int timeoutMs) {
  std::string number;
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, timeoutMs) > 0) {
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

} // namespace

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

XvfbServer::XvfbServer(const char* screen) {
  const std::string program = FindOnPath("Xvfb");
  if (program.empty()) {
    mError = "Xvfb is not on PATH";
    return;
  }
  // Each process starts its search elsewhere, so a number a server has just given up (and may
  // still be giving up) is not taken again at once by the next test.
  for (int attempt = 0; attempt < kAttempts && mDisplayName.empty(); ++attempt) {
    mError.clear();
    Start(program, kFirstDisplay + static_cast<int>((getpid() + attempt) % kDisplaySpan), screen);
  }
  if (mDisplayName.empty()) return;
  Display* display = XOpenDisplay(mDisplayName.c_str());
  if (!display) {
    mError = "Xvfb on " + mDisplayName + " does not answer";
    return;
  }
  XCloseDisplay(display);
}

void XvfbServer::Start(const std::string& program, int number, const char* screen) {
  int fds[2];
  if (pipe(fds) != 0) {
    mError = "cannot create a pipe for Xvfb";
    return;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC); // only the write end goes to Xvfb
  mPid = StartProcess(program,
                      {":" + std::to_string(number), "-displayfd", std::to_string(fds[1]),
                       "-screen", "0", screen, "-noreset", "-nolisten", "tcp"},
                      true);
  close(fds[1]);
  if (mPid <= 0) {
    mPid = -1;
    close(fds[0]);
    mError = "cannot start Xvfb";
    return;
  }
  // Xvfb writes the number once it accepts connections; it exits at once if the number is taken.
  const std::string reported = ReadDisplayNumber(fds[0], kStartTimeoutMs);
  close(fds[0]);
  if (reported == std::to_string(number)) {
    mDisplayName = ":" + reported;
    return;
  }
  Stop();
  mError = "Xvfb did not start on :" + std::to_string(number);
}

void XvfbServer::Stop() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  int status = 0;
  while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
  }
  mPid = -1;
}

XvfbServer::~XvfbServer() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  int status = 0;
  while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
  }
}

bool XvfbServer::Xdotool(const std::vector<std::string>& args, std::string& error) const {
  static const std::string program = FindOnPath("xdotool");
  if (program.empty()) {
    error = "xdotool is not on PATH: install the xdotool package";
    return false;
  }
  setenv("DISPLAY", mDisplayName.c_str(), 1); // the child inherits our environment
  const ProcessResult result = RunProcess(program, args);
  if (result.exitCode == 0) return true;
  error = "xdotool failed (" + std::to_string(result.exitCode) + "): " + result.err;
  return false;
}

} // namespace velmtest
