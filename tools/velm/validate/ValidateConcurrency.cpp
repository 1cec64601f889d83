// Validator checks of concurrent host calls: parameter changes and state restores from two
// threads while a third renders, and the module's count of live objects.

#include <memory>

#include "ConcurrentCalls.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

// Opens a stereo instance and reports what RunConcurrentCalls returns as the check's outcome.
std::string ConcurrentCalls(const std::string& modulePath) {
  hostkit::ModuleInstance host(modulePath);
  std::string error;
  if (!host.Open(48000, 2, error)) return error;
  return hostkit::RunConcurrentCalls(host);
}

std::string LiveObjects(hostkit::ModuleConnection& connection) {
  const ACFCanUnloadNowProc canUnload = connection.Library().canUnloadNow;
  if (!canUnload) return "ACFCanUnloadNow is missing";
  // The count must start at 0, or the counts of 2 and 0 below would not belong to this check.
  if (canUnload(nullptr) != 0)
    return std::to_string(canUnload(nullptr)) + " objects alive before the check";
  std::unique_ptr<AAX_IEffectParameters> instance(connection.CreateInstance());
  std::unique_ptr<AAX_IEffectGUI> view(connection.CreateView());
  if (!instance || !view || canUnload(nullptr) != 2)
    return "an instance and a view object should count 2";
  // Both objects are deleted before the final count, which must drop back to 0.
  instance.reset();
  view.reset();
  return canUnload(nullptr) == 0 ? "" : "released objects are still counted";
}

} // namespace

void ValidateConcurrency(ValidateContext& c) {
  const std::string why = ConcurrentCalls(c.modulePath);
  c.report.Check("parameter changes and restores from two threads while a third renders",
                 why.empty(), why);
  const std::string live = LiveObjects(*c.connection);
  c.report.Check("ACFCanUnloadNow counts live instances and view objects", live.empty(), live);
}

} // namespace velmtool
