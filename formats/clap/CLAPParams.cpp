// clap.params: the plug-in's parameters (ids 1 to 5, plain values) and the host's bypass (id 6).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "CLAPFacts.h"
#include "IPlugCLAP.h"

namespace iplug {

namespace {

// The name hosts show for the bypass row.
constexpr char kMasterBypassName[] = "Master Bypass";
// The engage switch and the host's bypass: two states with texts.
constexpr uint32_t kSwitchFlags =
    CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM;

// N comes from the array; snprintf truncates and always terminates, and null text becomes empty.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text ? text : "");
}

void CopyText(char* field, uint32_t capacity, const std::string& text) {
  // With no room, not even a terminator is written.
  if (capacity > 0) std::snprintf(field, capacity, "%s", text.c_str());
}

/** "Off" / "On" to 0 / 1, case-insensitively. False for any other text. */
bool SwitchTextToValue(const char* text, double& value) {
  // Tries both switch texts in order, so "on" in any case gives 1.
  for (int i = 0; i < 2; ++i)
    if (strcasecmp(text, velmclap::kEngageTexts[i]) == 0) {
      value = i;
      return true;
    }
  return false;
}

/** A number at the start of `text` (a unit may follow). False when there is none. */
bool LeadingNumber(const char* text, double& value) {
  // E.g. "12 dB" gives 12; "dB" fails because strtod consumed nothing, and "inf" or "nan" fail the
  // finiteness test.
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (end == text || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

} // namespace

int IPlugCLAP::ParamIndexOf(clap_id id) const {
  // id is compared with the first id before subtracting, so the unsigned subtraction cannot wrap;
  // an id past the last parameter gives -1.
  if (id < kFirstParamId || id - kFirstParamId >= static_cast<clap_id>(NParams())) return -1;
  return static_cast<int>(id - kFirstParamId);
}

uint32_t IPlugCLAP::ParamCount() const {
  // The bypass row comes last, at index NParams().
  return static_cast<uint32_t>(NParams()) + 1; // and the host's bypass
}

bool IPlugCLAP::GetParamInfo(uint32_t index, clap_param_info& info) const {
  if (index >= ParamCount()) return false;
  info = {};
  info.cookie = nullptr;
  if (index == static_cast<uint32_t>(NParams())) {
    info.id = kMasterBypassId;
    info.flags = kSwitchFlags | CLAP_PARAM_IS_BYPASS;
    CopyText(info.name, kMasterBypassName);
    info.min_value = 0.0;
    info.max_value = 1.0;
    info.default_value = 0.0;
    return true;
  }
  const int paramIdx = static_cast<int>(index);
  const IParam& param = *GetParam(paramIdx);
  info.id = kFirstParamId + index;
  // The engage switch takes the switch flags and title, but its range and default still come from
  // the parameter.
  if (paramIdx == velmclap::kEngageParam) {
    info.flags = kSwitchFlags;
    CopyText(info.name, velmclap::kEngageTitle);
  } else {
    info.flags = param.GetCanAutomate() ? CLAP_PARAM_IS_AUTOMATABLE : 0u;
    // Integer or stepped parameters are announced as stepped.
    if (param.Type() == IParam::kTypeInt || param.GetStepped()) info.flags |= CLAP_PARAM_IS_STEPPED;
    CopyText(info.name, param.GetName());
  }
  CopyText(info.module, param.GetGroup());
  info.min_value = param.GetMin();
  info.max_value = param.GetMax();
  info.default_value = param.GetDefault();
  return true;
}

bool IPlugCLAP::GetParamValue(clap_id id, double& value) const {
  if (id == kMasterBypassId) {
    value = IsHostBypassed() ? 1.0 : 0.0;
    return true;
  }
  const int paramIdx = ParamIndexOf(id);
  if (paramIdx < 0) return false;
  value = GetParam(paramIdx)->Value();
  return true;
}

bool IPlugCLAP::ParamValueToText(clap_id id, double value, char* text, uint32_t capacity) const {
  if (!text || capacity == 0 || !std::isfinite(value)) return false;
  const int paramIdx = ParamIndexOf(id);
  if (id == kMasterBypassId || paramIdx == velmclap::kEngageParam) {
    // Values of 0.5 and up show the second text, e.g. 0.5 shows "On".
    CopyText(text, capacity, velmclap::kEngageTexts[value >= 0.5 ? 1 : 0]);
    return true;
  }
  if (paramIdx < 0) return false;
  const IParam& param = *GetParam(paramIdx);
  std::string display;
  // The value is constrained before display; a non-empty label is appended after a space.
  param.GetDisplay(param.Constrain(value), false, display);
  if (param.GetLabel()[0] != '\0') display += std::string(" ") + param.GetLabel();
  CopyText(text, capacity, display);
  return true;
}

bool IPlugCLAP::ParamTextToValue(clap_id id, const char* text, double& value) const {
  if (!text) return false;
  const int paramIdx = ParamIndexOf(id);
  const bool isSwitch = id == kMasterBypassId || paramIdx == velmclap::kEngageParam;
  if (!isSwitch && paramIdx < 0) return false;
  double parsed = 0.0;
  // For switches the texts are tried first and a number second; other parameters accept only a
  // leading number.
  if (!(isSwitch && SwitchTextToValue(text, parsed)) && !LeadingNumber(text, parsed)) return false;
  value =
      id == kMasterBypassId ? (parsed >= 0.5 ? 1.0 : 0.0) : GetParam(paramIdx)->Constrain(parsed);
  return true;
}

} // namespace iplug
