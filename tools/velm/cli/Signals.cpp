#include "Signals.h"

#include <cstring>
#include <memory>

#include <unistd.h>

namespace velmtool {

namespace {

constexpr int kMaxWatched = 4;
constexpr size_t kMaxPathBytes = 4096;

// The handler reads only these fixed buffers; a slot's first byte is written last, so it never
// sees a torn name.
char gTempPaths[kMaxWatched][kMaxPathBytes] = {};
int gNWatched = 0;
std::unique_ptr<ScopedStopHandlers> gTempHandlers;

extern "C" void RemoveTempsAndExit(int signal) {
  for (int i = 0; i < kMaxWatched; ++i)
    if (gTempPaths[i][0] != '\0') unlink(gTempPaths[i]);
  _exit(128 + signal);
}

} // namespace

ScopedStopHandlers::ScopedStopHandlers(void (*handler)(int)) {
  for (int i = 0; i < kCount; ++i) {
    struct sigaction current {};
    if (sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    mInstalled[i] = sigaction(kStopSignals[i], &action, &mPrevious[i]) == 0;
  }
}

ScopedStopHandlers::~ScopedStopHandlers() {
  for (int i = 0; i < kCount; ++i)
    if (mInstalled[i]) sigaction(kStopSignals[i], &mPrevious[i], nullptr);
}

int WatchTempFile(const char* path) {
  const size_t size = std::strlen(path);
  if (size == 0 || size >= kMaxPathBytes) return -1;
  for (int slot = 0; slot < kMaxWatched; ++slot) {
    char* entry = gTempPaths[slot];
    if (entry[0] != '\0') continue;
    std::memcpy(entry + 1, path + 1, size);
    entry[0] = path[0];
    if (gNWatched++ == 0) gTempHandlers = std::make_unique<ScopedStopHandlers>(&RemoveTempsAndExit);
    return slot;
  }
  return -1;
}

void UnwatchTempFile(int slot) {
  if (slot < 0 || slot >= kMaxWatched || gTempPaths[slot][0] == '\0') return;
  gTempPaths[slot][0] = '\0';
  if (--gNWatched == 0) gTempHandlers.reset();
}

} // namespace velmtool
