/*
 * Keeps the host's services in an atomic pointer so that any thread can send a trace or report an
 * assertion. Both calls do nothing while no services are held.
 */
#include "AAXHostServices.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<AAX_IHostServices*> gHostServices{nullptr};
// Longest trace line; longer ones are cut.
constexpr int kMaxTraceChars = 512;
} // namespace

void AAXSetHostServices(AAX_IHostServices* services) {
  gHostServices.store(services);
}

void AAXTrace(const char* format, const char* arg) {
  AAX_IHostServices* services = gHostServices.load();
  if (!services) return;
  char line[kMaxTraceChars];
  // Output longer than 511 characters is cut to fit with its terminator; a null arg prints as an
  // empty string.
  std::snprintf(line, sizeof line, format, arg ? arg : "");
  services->Trace(line);
}

void AAXAssertFailed(const char* expression, const char* file, int line) {
  if (AAX_IHostServices* services = gHostServices.load())
    services->HandleAssertFailure(expression, file, line);
}
