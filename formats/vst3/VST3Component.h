/*
 * Declares the audio side a host reaches through IComponent and IAudioProcessor, both served by
 * one object whose reference count comes from the RefCounted base. Each instance keeps a reference
 * to its variant's description and owns the plug-in instance made in its constructor. The methods
 * below are the host's entry points, called in the order the VST3 standard sets: initialize, bus
 * and arrangement queries, setupProcessing, setActive, setProcessing around the process calls,
 * then terminate.
 */
#pragma once
// The audio component of one variant: buses, processing set-up, process calls and the component
// state, around one plug-in instance. Works without an edit controller (scanners create only this).

#include <memory>

#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "VST3Unknown.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace velmvst3 {

// final, with two interfaces on one reference count; the factory casts a new instance to
// IComponent before handing it out.
class VST3Component final
    : public RefCounted<Steinberg::Vst::IComponent, Steinberg::Vst::IAudioProcessor> {
public:
  /** Creates the plug-in instance; throws what its construction throws. */
  explicit VST3Component(const plugid::Variant& variant);

  // Lets either interface the class derives from be reached by query; the IPluginBase methods
  // below come in through IComponent.
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;

  // --- IPluginBase ---
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;

  // --- IComponent ---
  Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type,
                                          Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type,
                                           Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                           Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                               Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type,
                                            Steinberg::Vst::BusDirection dir,
                                            Steinberg::int32 index,
                                            Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

  // --- IAudioProcessor ---
  Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                   Steinberg::int32 numIns,
                                                   Steinberg::Vst::SpeakerArrangement* outputs,
                                                   Steinberg::int32 numOuts) override;
  Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir,
                                                  Steinberg::int32 index,
                                                  Steinberg::Vst::SpeakerArrangement& arr) override;
  Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;
  // The host calls this before setActive(true); setProcessing then brackets the run of process
  // calls.
  Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
  Steinberg::uint32 PLUGIN_API getTailSamples() override;

private:
  // Private, so the object can end only through its last release, never by delete or on the stack;
  // the factory therefore creates it with new.
  ~VST3Component() override;
  /** The arrangement of the variant's one input and one output bus. */
  Steinberg::Vst::SpeakerArrangement Arrangement() const;

  // A reference, not a copy: the variant must outlive the component, which the factory's entries
  // of the static plugid::kVariants table do.
  const plugid::Variant& mVariant;
  // Made in the constructor, so a throw there leaves no component; freed together with the
  // component.
  std::unique_ptr<iplug::IPlugVST3> mPlug;
};

} // namespace velmvst3
