#include "Signals.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace velmtool {

namespace {

// One watched temporary file. A node is published whole (path first, then the list head) and
// never freed or rewritten, so the handler may read any node it reaches at any moment; a file
// that is no longer watched only clears its flag.
struct WatchedFile {
  std::unique_ptr<char[]> path;
  std::atomic<bool> active{true};
  WatchedFile* next = nullptr;
};
static_assert(std::atomic<bool>::is_always_lock_free &&
                  std::atomic<WatchedFile*>::is_always_lock_free,
              "the stop handler reads these atomics");

std::atomic<WatchedFile*> gWatchedHead{nullptr};

// What only threads (never the handler) touch: the nodes by slot, the count of files watched
// and the handlers installed while it is above zero.
std::mutex gWatchMutex;
std::vector<std::unique_ptr<WatchedFile>> gWatched; // slot -> node
int gNWatched = 0;
std::unique_ptr<ScopedStopHandlers> gTempHandlers;

extern "C" void RemoveTempsAndExit(int signal) {
  for (WatchedFile* file = gWatchedHead.load(std::memory_order_acquire); file; file = file->next)
    if (file->active.load(std::memory_order_acquire)) unlink(file->path.get());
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
  if (size == 0) return -1;
  auto file = std::make_unique<WatchedFile>();
  file->path = std::make_unique<char[]>(size + 1);
  std::memcpy(file->path.get(), path, size + 1);
  std::lock_guard<std::mutex> lock(gWatchMutex);
  file->next = gWatchedHead.load(std::memory_order_relaxed);
  gWatchedHead.store(file.get(), std::memory_order_release);
  gWatched.push_back(std::move(file));
  if (gNWatched++ == 0) gTempHandlers = std::make_unique<ScopedStopHandlers>(&RemoveTempsAndExit);
  return static_cast<int>(gWatched.size() - 1);
}

void UnwatchTempFile(int slot) {
  std::lock_guard<std::mutex> lock(gWatchMutex);
  if (slot < 0 || static_cast<size_t>(slot) >= gWatched.size() ||
      !gWatched[slot]->active.exchange(false, std::memory_order_acq_rel))
    return;
  if (--gNWatched == 0) gTempHandlers.reset();
}

} // namespace velmtool
