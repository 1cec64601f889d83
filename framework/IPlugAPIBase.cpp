/*
 * Converts host parameter changes to plain values, queues them, and replays them to the editor on
 * the idle timer.
 */
#include "IPlugAPIBase.h"

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config) {}

void IPlugAPIBase::SendParameterValueFromAPI(int paramIdx, double value, bool normalized) {
  const double plain = normalized ? GetParam(paramIdx)->FromNormalized(value) : value;
  mParamChangeFromHost.Push(ParamTuple{paramIdx, plain});
}

void IPlugAPIBase::OnIdleTimer() {
  ParamTuple change;
  // Passes false because queued values are already plain.
  while (mParamChangeFromHost.Pop(change))
    SendParameterValueFromDelegate(change.idx, change.value, false);
}

} // namespace iplug
