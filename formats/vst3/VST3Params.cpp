/*
 * Maps the host's ParamIDs onto the delegate's parameters plus an extra bypass entry at index
 * NParams(), and converts values between normalized, plain and text. Descriptions, ranges and
 * conversions come from each IParam; the bypass and the engage switch are formatted and parsed by
 * their words instead of numbers. Each method first turns the id into an index through IndexOf and
 * fails, or returns 0.0, for an unknown id.
 */
#include "VST3Params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PlugIdentity.h"
#include "VST3Strings.h"

namespace velmvst3 {

namespace {

using Steinberg::Vst::ParameterInfo;

constexpr const char kBypassTitle[] = "Master Bypass";
constexpr const char* kBypassTexts[2] = {"Off", "On"};
constexpr int kDecimals = 2; // digits after the point of a continuous parameter's text
// A switch has two states, so one step.
constexpr int kSwitchSteps = 1;

/** The switch's word for a plain value (0 or 1) or null when the entry has no words. */
const char* const* SwitchTexts(int index, int nParams) {
  if (index == nParams) return kBypassTexts;
  if (index == plugid::kEngageParam) return plugid::kEngageTexts;
  return nullptr;
}

double Clamp01(double normalized) {
  // std::clamp would pass NaN through, so NaN becomes 0.0 first.
  return std::isnan(normalized) ? 0.0 : std::clamp(normalized, 0.0, 1.0);
}

} // namespace

int ParamList::IndexOf(ParamID id) const {
  // Ids start at 1: with 5 parameters, ids 1..6 give indices 0..5, 5 being the bypass; 0 and 7 up
  // are unknown.
  if (id < IDOf(0) || id > BypassID()) return -1;
  return static_cast<int>(id - IDOf(0));
}

bool ParamList::GetInfo(int index, ParameterInfo& info) const {
  if (index < 0 || index >= Count()) return false;
  info = ParameterInfo{};
  info.id = IDOf(index);
  info.unitId = Steinberg::Vst::kRootUnitId;
  // The bypass: a two-entry list flagged kIsBypass so hosts can use it as their own bypass switch.
  if (index == mParams.NParams()) {
    CopyToUTF16(kBypassTitle, info.title, std::size(info.title));
    CopyToUTF16(kBypassTitle, info.shortTitle, std::size(info.shortTitle));
    info.stepCount = kSwitchSteps;
    info.defaultNormalizedValue = 0.0;
    info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass | ParameterInfo::kIsList;
    return true;
  }
  const iplug::IParam& param = *mParams.GetParam(index);
  const char* title = index == plugid::kEngageParam ? plugid::kEngageTitle : param.GetName();
  CopyToUTF16(title, info.title, std::size(info.title));
  CopyToUTF16(title, info.shortTitle, std::size(info.shortTitle));
  CopyToUTF16(param.GetLabel(), info.units, std::size(info.units));
  // 0 marks a continuous parameter; any other type reports its rounded range as the step count.
  info.stepCount = param.Type() == iplug::IParam::kTypeDouble
                       ? 0
                       : static_cast<Steinberg::int32>(std::lround(param.GetRange()));
  info.defaultNormalizedValue = param.GetDefault(true);
  info.flags = param.GetCanAutomate() ? ParameterInfo::kCanAutomate : 0;
  // The engage switch is marked a list so hosts show its words.
  if (SwitchTexts(index, mParams.NParams())) info.flags |= ParameterInfo::kIsList;
  return true;
}

bool ParamList::ToText(ParamID id, double normalized, std::string& text) const {
  const int index = IndexOf(id);
  if (index < 0) return false;
  const double plain = ToPlain(id, normalized);
  if (const char* const* words = SwitchTexts(index, mParams.NParams())) {
    // Words are picked by plain value at the halfway point: normalized 0.7 on the bypass gives
    // plain 1.0, so "On".
    text = words[plain >= 0.5 ? 1 : 0];
    return true;
  }
  const bool isDouble = mParams.GetParam(index)->Type() == iplug::IParam::kTypeDouble;
  char buf[64];
  // Continuous values get two decimals, others none: plain 3.14159 gives "3.14", a stepped 2.0
  // gives "2"; the unit goes in ParameterInfo.units.
  std::snprintf(buf, sizeof buf, "%.*f", isDouble ? kDecimals : 0, plain);
  text = buf;
  return true;
}

bool ParamList::FromText(ParamID id, const std::string& text, double& normalized) const {
  const int index = IndexOf(id);
  if (index < 0) return false;
  // Text that matches neither word falls through to the number parse, so "1" also works for a
  // switch.
  if (const char* const* words = SwitchTexts(index, mParams.NParams()))
    for (int value = 0; value < 2; ++value)
      if (text == words[value]) {
        normalized = ToNormalized(id, value);
        return true;
      }
  char* end = nullptr;
  const double plain = std::strtod(text.c_str(), &end);
  // Rejects text with no leading number, and infinities or NaN; text after the number is ignored,
  // so "3 dB" parses as 3.
  if (end == text.c_str() || !std::isfinite(plain)) return false;
  normalized = ToNormalized(id, plain);
  return true;
}

double ParamList::ToPlain(ParamID id, double normalized) const {
  const int index = IndexOf(id);
  if (index < 0) return 0.0;
  // The bypass snaps to 0 or 1 at the halfway point.
  if (index == mParams.NParams()) return Clamp01(normalized) >= 0.5 ? 1.0 : 0.0;
  // Clamped first so out-of-range or NaN host values stay inside the parameter's range.
  return mParams.GetParam(index)->FromNormalized(Clamp01(normalized));
}

double ParamList::ToNormalized(ParamID id, double plain) const {
  const int index = IndexOf(id);
  if (index < 0 || std::isnan(plain)) return 0.0;
  if (index == mParams.NParams()) return plain >= 0.5 ? 1.0 : 0.0;
  return mParams.GetParam(index)->ToNormalized(plain);
}

} // namespace velmvst3
