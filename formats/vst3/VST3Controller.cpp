/*
 * Answers the host's edit-controller calls through two members: ParamList for ids, descriptions,
 * texts and value conversions, and the editor delegate for the live parameter values and the
 * editor. The component's state arrives through setComponentState and is restored into the
 * delegate's parameters; the host's later edits arrive through setParamNormalized. The bypass has
 * no delegate parameter, so its value lives in an atomic of its own. The component handler is held
 * in mHandler and also handed to the delegate for reporting editor gestures; terminate and the
 * destructor clear it.
 */
#include "VST3Controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "IByteChunk.h"
#include "IPlugVST3.h"
#include "VST3Bundle.h"
#include "VST3Stream.h"
#include "VST3Strings.h"
#include "VST3View.h"

namespace velmvst3 {

namespace {
using namespace Steinberg;
using namespace Steinberg::Vst;
} // namespace

VST3Controller::VST3Controller() {
  // Runs in the constructor, so it has happened before createView can make a view.
  RegisterVST3BundleResources();
}

VST3Controller::~VST3Controller() {
  // The delegate holds only a raw pointer; members are destroyed in reverse order, so mHandler
  // goes before mDelegate, and the pointer is cleared first.
  mDelegate.SetComponentHandler(nullptr);
}

tresult PLUGIN_API VST3Controller::queryInterface(const TUID iid, void** obj) {
  // Every listed id hands out the IEditController pointer; IPluginBase and FUnknown are its bases,
  // so the same pointer serves all three.
  return Answer(iid, obj,
                {{&FUnknown_iid, static_cast<IEditController*>(this)},
                 {&IPluginBase_iid, static_cast<IEditController*>(this)},
                 {&IEditController_iid, static_cast<IEditController*>(this)}});
}

tresult PLUGIN_API VST3Controller::initialize(FUnknown*) {
  return kResultOk;
}

tresult PLUGIN_API VST3Controller::terminate() {
  // Clears the handler so no editor edit reaches the host after terminate.
  setComponentHandler(nullptr);
  return kResultOk;
}

tresult PLUGIN_API VST3Controller::setComponentState(IBStream* state) {
  if (!state) return kInvalidArgument;
  std::vector<uint8_t> bytes;
  // Reads the whole stream into bytes, bounded by kMaxStateBytes.
  ReadAll(*state, iplug::IPlugVST3::kMaxStateBytes, bytes);
  iplug::IByteChunk chunk;
  if (!chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()))) return kOutOfMemory;
  // The same lenient restore as the component's, so both show the same values.
  mDelegate.UnserializeState(chunk, 0);
  // Follows the unserialize so it sees the restored values.
  mDelegate.OnRestoreState();
  return kResultOk;
}

tresult PLUGIN_API VST3Controller::setState(IBStream* state) {
  return state ? kResultOk : kInvalidArgument; // nothing of its own: all lives in the component
}

tresult PLUGIN_API VST3Controller::getState(IBStream* state) {
  // Writes nothing; a non-null stream is all it checks.
  return state ? kResultOk : kInvalidArgument;
}

int32 PLUGIN_API VST3Controller::getParameterCount() {
  return mParams.Count();
}

tresult PLUGIN_API VST3Controller::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
  return mParams.GetInfo(paramIndex, info) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API VST3Controller::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                         String128 string) {
  std::string text;
  if (!string || !mParams.ToText(id, valueNormalized, text)) return kInvalidArgument;
  // The host's buffer is a fixed String128, so the copy is bounded to 128 units.
  CopyToUTF16(text.c_str(), string, static_cast<int>(sizeof(String128) / sizeof(TChar)));
  return kResultOk;
}

tresult PLUGIN_API VST3Controller::getParamValueByString(ParamID id, TChar* string,
                                                         ParamValue& valueNormalized) {
  constexpr int kMaxUnits = sizeof(String128) / sizeof(TChar);
  if (!string) return kInvalidArgument;
  // Only a null string gives kInvalidArgument; an unknown id or unparsable text gives
  // kResultFalse.
  return mParams.FromText(id, FromUTF16(string, kMaxUnits), valueNormalized) ? kResultOk
                                                                             : kResultFalse;
}

ParamValue PLUGIN_API VST3Controller::normalizedParamToPlain(ParamID id, ParamValue value) {
  return mParams.ToPlain(id, value);
}

ParamValue PLUGIN_API VST3Controller::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  return mParams.ToNormalized(id, plainValue);
}

ParamValue PLUGIN_API VST3Controller::getParamNormalized(ParamID id) {
  const int index = mParams.IndexOf(id);
  // This call has no error return, so unknown ids read as 0.0.
  if (index < 0) return 0.0;
  // Tested after the range check because IndexOf maps the bypass to NParams(), which has no
  // delegate parameter.
  if (id == mParams.BypassID()) return mBypassNormalized.load(std::memory_order_relaxed);
  return mDelegate.GetParam(index)->GetNormalized();
}

tresult PLUGIN_API VST3Controller::setParamNormalized(ParamID id, ParamValue value) {
  const int index = mParams.IndexOf(id);
  if (index < 0 || std::isnan(value)) return kInvalidArgument;
  if (id == mParams.BypassID()) {
    // Rounds through plain so the stored value is exactly 0 or 1: 0.7 gives plain 1.0 and then
    // normalized 1.0; 0.3 gives 0.0.
    mBypassNormalized.store(mParams.ToNormalized(id, mParams.ToPlain(id, value)));
    return kResultOk;
  }
  iplug::IParam* param = mDelegate.GetParam(index);
  // NaN was rejected above; values outside 0..1 are pinned to the ends.
  param->SetNormalized(std::clamp(value, 0.0, 1.0));
  // To the editor's controls on its next idle tick, whichever thread the host called from.
  mDelegate.SendParameterValueFromAPI(index, param->Value(), false);
  return kResultOk;
}

tresult PLUGIN_API VST3Controller::setComponentHandler(IComponentHandler* handler) {
  // The delegate gets the same pointer without owning it; a null handler clears both.
  mHandler.Reset(handler);
  mDelegate.SetComponentHandler(handler);
  return kResultOk;
}

IPlugView* PLUGIN_API VST3Controller::createView(FIDString name) {
  // Only the editor view type is offered; null or any other name gives no view.
  if (!name || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
  // nothrow: a failed allocation returns null to the host instead of throwing across the
  // interface.
  return new (std::nothrow) VST3View(*this);
}

} // namespace velmvst3
