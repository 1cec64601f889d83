#pragma once
// Signal handlers of the host program that respect the caller's choices: a signal that was
// ignored when velm started (nohup, a background job of a shell without job control) stays
// ignored, and every handler installed here is put back as it was when its scope ends.

#include <csignal>

namespace velmtool {

/** The stop signals velm reacts to: SIGINT, SIGTERM, SIGHUP. */
inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

/** Installs `handler` for each stop signal not ignored now; restores the previous ones on exit. */
class ScopedStopHandlers {
public:
  explicit ScopedStopHandlers(void (*handler)(int));
  ~ScopedStopHandlers();
  ScopedStopHandlers(const ScopedStopHandlers&) = delete;
  ScopedStopHandlers& operator=(const ScopedStopHandlers&) = delete;

private:
  static constexpr int kCount = sizeof kStopSignals / sizeof kStopSignals[0];
  struct sigaction mPrevious[kCount] = {};
  bool mInstalled[kCount] = {};
};

/**
 * Removes `path` when a stop signal ends the program (which then exits with 128 + the signal).
 * Any number of files may be watched at once, from any thread. Answers a slot for
 * UnwatchTempFile, or -1 for an empty path. Each watch keeps a few bytes until the program ends:
 * the handler may be reading them at any moment.
 */
int WatchTempFile(const char* path);
void UnwatchTempFile(int slot);

} // namespace velmtool
