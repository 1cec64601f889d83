#pragma once
// The edit controller of one variant: the host-side parameter list, the values it shows (the
// component's state, then the host's edits), and the editor's view.

#include <atomic>

#include "VST3EditorDelegate.h"
#include "VST3Params.h"
#include "VST3Unknown.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace velmvst3 {

class VST3Controller final : public RefCounted<Steinberg::Vst::IEditController> {
public:
  VST3Controller();

  /** The editor's delegate, for the views this controller creates. Main thread. */
  VST3EditorDelegate& Delegate() { return mDelegate; }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;

  // --- IPluginBase ---
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;

  // --- IEditController ---
  Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                 Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                      Steinberg::Vst::ParamValue valueNormalized,
                                                      Steinberg::Vst::String128 string) override;
  Steinberg::tresult PLUGIN_API
  getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                        Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(
      Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(
      Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                   Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API
  setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  /** A new view object; no window until the host attaches it. */
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

private:
  ~VST3Controller() override;

  VST3EditorDelegate mDelegate;
  ParamList mParams{mDelegate};
  HostRef<Steinberg::Vst::IComponentHandler> mHandler;
  std::atomic<double> mBypassNormalized{0.0}; // the host's bypass, 0 or 1
};

} // namespace velmvst3
