#pragma once
// The host-side parameter list of the VST3 build, made from a delegate's parameters: ParamID =
// parameter index + 1, then the host's bypass ("Master Bypass", kIsBypass). Normalized values map
// linearly onto each parameter's range. Any thread: reads the parameters' fixed descriptions only.

#include <string>

#include "IEditorDelegate.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace velmvst3 {

using Steinberg::Vst::ParamID;

class ParamList {
public:
  /** `params` outlives the list. */
  explicit ParamList(const iplug::IEditorDelegate& params) : mParams(params) {}

  /** The plug-in's parameters and the bypass. */
  int Count() const { return mParams.NParams() + 1; }
  static ParamID IDOf(int index) { return static_cast<ParamID>(index) + 1; }
  ParamID BypassID() const { return IDOf(mParams.NParams()); }
  /** The parameter index of `id`; NParams() for the bypass; -1 for an unknown id. */
  int IndexOf(ParamID id) const;

  /** Describes the list's entry `index`; false for an index outside the list. */
  bool GetInfo(int index, Steinberg::Vst::ParameterInfo& info) const;
  /** The text of a normalized value: a number (the unit is apart) or the switch's words. */
  bool ToText(ParamID id, double normalized, std::string& text) const;
  /** A typed text (a number, or the switch's words) as a normalized value. */
  bool FromText(ParamID id, const std::string& text, double& normalized) const;
  /** Normalized to plain and back; the bypass's plain values are 0 and 1. */
  double ToPlain(ParamID id, double normalized) const;
  double ToNormalized(ParamID id, double plain) const;

private:
  const iplug::IEditorDelegate& mParams;
};

} // namespace velmvst3
