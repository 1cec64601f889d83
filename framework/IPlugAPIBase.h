#pragma once
// The host-format-facing plug-in base: reporting edits to the host and the queue that carries
// host parameter changes to the editor.

#include "IPlugQueue.h"
#include "IPluginBase.h"

namespace iplug {

/** One host change waiting for the editor: a parameter index and its plain value. */
struct ParamTuple {
  int idx = -1;
  double value = 0.0; // plain value, not normalized
};

class IPlugAPIBase : public IPluginBase {
public:
  static constexpr size_t kParamQueueSize = 512;
  static constexpr int kIdleTimerMs = 20;

  explicit IPlugAPIBase(const Config& config);

  /**
   * The host changed a parameter: queues (index, plain value) for the editor. Any thread; any
   * number of threads may call it at once. Dropped when the queue is full. Never allocates.
   */
  void SendParameterValueFromAPI(int paramIdx, double value, bool normalized);

  /**
   * The instance's idle timer (every 20 ms, editor's thread): drains the queue and hands each
   * value to the editor through SendParameterValueFromDelegate.
   */
  virtual void OnIdleTimer();

  /** Number of entries waiting (for tests and diagnostics). */
  size_t NQueuedParamChanges() const { return mParamChangeFromHost.ElementsAvailable(); }

private:
  IPlugQueue<ParamTuple, kParamQueueSize> mParamChangeFromHost;
};

} // namespace iplug
