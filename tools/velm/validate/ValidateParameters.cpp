// Validator checks of the host-side parameters: the list, every parameter swept across its
// normalized range through the host path with its text shown and typed back, text forms at
// maximum lengths, refused identifiers and the master bypass.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ChunkCodec.h"
#include "ExpectedDescription.h"
#include "ModuleInstance.h"
#include "ModuleText.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

// Normalized values visited per parameter: 0, 1/128, ..., 1.
constexpr int kSweepSteps = 128;
// Text shows doubles with 2 decimals: typed back, it may be off by half the last digit.
constexpr double kTextTolerance = 0.005;
// Values travel normalized: plain values may differ from the exact mapping in the last bits.
constexpr double kRelativeTolerance = 1e-9;
// Every instance in this file opens at this rate with two channels; the first check's label names
// these values.
constexpr float kRate = 48000.f;

// Reads the display text into a 64-char buffer and uses the length-limited form only when maxChars
// is 0 or more; the buffer starts empty, so a call that writes nothing yields "".
std::string Text(const AAX_IParameter& param, int32_t maxChars = -1) {
  char text[64] = "";
  if (maxChars < 0)
    param.GetValueString(text, sizeof text);
  else
    param.GetValueString(maxChars, text, sizeof text);
  return text;
}

// The plain value the host-side parameter should hold after normalized value `n`.
double ExpectedPlain(const hostkit::expected::Parameter& p, double n) {
  const double range = p.maxValue - p.minValue;
  // Bool is on for any n above 0; Int32 rounds to the nearest step, e.g. min 0, max 10, n 0.46
  // gives floor(4.6 + 0.5) = 5; other kinds map linearly, e.g. min -18, max 18, n 12/36 gives -6.
  switch (p.kind) {
  case AAX_eParameterValueType_Bool:
    return n > 0.0 ? 1.0 : 0.0;
  case AAX_eParameterValueType_Int32:
    return std::floor(n * range + p.minValue + 0.5);
  default:
    return p.minValue + n * range;
  }
}

// Describes the first mismatch between the host's list and the expected list, or returns "" when
// every entry matches; the count is compared first, so indexing the expected list by host index
// stays in range.
std::string ListDifference(AAX_IEffectParameters& params) {
  int32_t count = 0;
  params.GetNumberOfParameters(&count);
  if (count != static_cast<int32_t>(hostkit::expected::Parameters().size()))
    return std::to_string(count) + " parameters";
  for (int32_t i = 0; i < count; ++i) {
    const hostkit::expected::Parameter& p = hostkit::expected::Parameters()[static_cast<size_t>(i)];
    const AAX_IParameter* param = params.GetParameterByIndex(i);
    const std::string at = "host index " + std::to_string(i) + ": ";
    if (!param) return at + "missing";
    if (param->Identifier() != p.identifier || param->Name() != p.name)
      return at + "\"" + param->Name() + "\" under \"" + param->Identifier() + "\"";
    if (param->GetValueType() != p.kind || param->GetDefaultValue() != p.defaultValue ||
        param->GetMinimumValue() != p.minValue || param->GetMaximumValue() != p.maxValue)
      return at + "kind, range or default of " + p.name;
    // The current normalized value must also equal the default, so this runs only on an instance
    // whose values nothing has changed yet.
    if (param->GetNormalizedDefaultValue() != p.normalizedDefault ||
        param->GetNormalizedValue() != p.normalizedDefault)
      return at + "normalized default of " + p.name;
    if (param->GetNumberOfSteps() != p.steps || param->GetType() != p.type || !param->Automatable())
      return at + "steps, type or automation of " + p.name;
    if (Text(*param) != p.textAtDefault) return at + p.name + " shows \"" + Text(*param) + "\"";
  }
  return "";
}

// Sweeps one parameter through the host path; the first problem found, or "".
std::string Traverse(hostkit::ModuleInstance& host, const hostkit::expected::Parameter& p) {
  AAX_IEffectParameters& params = host.Params();
  AAX_IParameter* param = params.GetParameterByID(p.identifier.c_str());
  if (!param) return "no such parameter";
  const double range = p.maxValue - p.minValue;
  const int paramIdx = hostkit::ParamIndexOf(p.identifier); // -1 for the master bypass
  // k runs up to kSweepSteps inclusive, so 129 values are visited and both ends, 0 and 1, are
  // included.
  for (int k = 0; k <= kSweepSteps; ++k) {
    const double n = static_cast<double>(k) / kSweepSteps;
    const std::string at = " at " + std::to_string(n);
    // Any nonzero result from the update counts as a refusal.
    if (params.UpdateParameterNormalizedValue(p.identifier.c_str(), n,
                                              AAX_eUpdateSource_Unspecified))
      return "refused" + at;
    const double plain = ExpectedPlain(p, n);
    // The parameter without a plug-in index is read as a bool; if that read fails, held stays NaN
    // and fails the comparison below.
    double held = NAN;
    if (paramIdx >= 0)
      held = host.GetParamValue(paramIdx);
    else if (AAX_CBoolean on = 0; param->GetValueAsBool(&on))
      held = on;
    // Written as a negated <= so that a NaN difference fails; the tolerance scales with the range,
    // e.g. a range of 36 allows 3.6e-8.
    if (!(std::fabs(held - plain) <= kRelativeTolerance * range))
      return "holds " + std::to_string(held) + at + ", expected " + std::to_string(plain);
    if (paramIdx >= 0) { // the plug-in's own value, as its state carries it
      std::vector<uint8_t> state;
      std::string error;
      // If GetState fails, stored is NaN and the check below fails.
      const double stored =
          host.GetState(state, error) ? hostkit::ChunkValue(state, paramIdx) : NAN;
      if (!(std::fabs(stored - plain) <= kRelativeTolerance * range))
        return "state holds " + std::to_string(stored) + at;
    }
    double typed = NAN;
    const std::string shown = Text(*param);
    // The text the parameter shows must parse back to the normalized value it now holds.
    if (!param->GetNormalizedValueFromString(shown.c_str(), &typed))
      return "refuses its own text \"" + shown + "\"";
    // For doubles, the 0.005 plain-unit tolerance becomes normalized units, e.g. range 36 gives
    // about 0.000139; other kinds must read back exactly, apart from 1e-12.
    const double tolerance = p.kind == AAX_eParameterValueType_Double ? kTextTolerance / range : 0;
    if (!(std::fabs(typed - param->GetNormalizedValue()) <= tolerance + 1e-12))
      return "text \"" + shown + "\" reads back as " + std::to_string(typed);
  }
  return "";
}

struct ShownCase {
  const char* identifier;
  double normalized;
  int32_t maxChars; // < 0: none
  const char* text;
};

// Volume -3.27 dB and the other forms the host shows.
const ShownCase kShown[] = {
    {"4", (18 - 3.27) / 36, -1, "-3.27dB"},
    {"4", (18 - 3.27) / 36, 5, "-3.27"},
    {"4", (18 - 3.27) / 36, 4, "-3.2"},
    {"4", (18 - 3.27) / 36, 0, ""},
    {"2", 1.0, -1, "100.00%"},
    {"3", 0.0, -1, "0.00%"},
    {"4", 1.0, -1, "18.00dB"},
    {"1", 1.0, -1, "10.00"},
    {"5", 0.0, -1, "0"},
    {"", 1.0, -1, "on"},
};

struct TypedCase {
  const char* identifier;
  const char* text;
  double normalized;
};

const TypedCase kTyped[] = {
    {"2", "50%", 0.5}, {"4", "-6dB", 12.0 / 36}, {"3", "abc", 0.0},
    {"5", "0.7", 0.0}, {"", "on", 1.0},          {"", "bypass", 0.0},
};

// Update results are ignored here; only the text shown afterwards counts, and a missing parameter
// shows "?", which no case expects.
std::string TextDifference(AAX_IEffectParameters& params) {
  for (const ShownCase& c : kShown) {
    params.UpdateParameterNormalizedValue(c.identifier, c.normalized,
                                          AAX_eUpdateSource_Unspecified);
    const AAX_IParameter* param = params.GetParameterByID(c.identifier);
    const std::string text = param ? Text(*param, c.maxChars) : "?";
    if (text != c.text) return std::string("shows \"") + text + "\" instead of \"" + c.text + "\"";
  }
  for (const TypedCase& c : kTyped) {
    const AAX_IParameter* param = params.GetParameterByID(c.identifier);
    double n = -1;
    // The call's result is ignored and only the written value counts: n starts at -1, so a case
    // expecting 0.0, like "abc", passes only if the call actually writes 0.
    if (param) param->GetNormalizedValueFromString(c.text, &n);
    if (std::fabs(n - c.normalized) > 1e-12)
      return std::string("\"") + c.text + "\" typed gives " + std::to_string(n);
  }
  return "";
}

} // namespace

void ValidateParameters(ValidateContext& c) {
  ValidateReport& report = c.report;
  hostkit::ModuleInstance host(c.modulePath);
  std::string error;
  // Nothing below can run without an open instance, so the function returns on failure.
  if (!report.Check("an instance opens at 48 kHz, stereo", host.Open(kRate, 2, error), error))
    return;
  AAX_IEffectParameters& params = host.Params();

  // This runs before anything changes this instance's values, because the list check compares
  // current values with defaults.
  const std::string list = ListDifference(params);
  report.Check("parameter list: Master Bypass, then \"1\" to \"5\" as expected", list.empty(),
               list);
  char bypassID[16] = "?";
  // bypassID starts as "?", so the check passes only if the query writes an empty identifier.
  params.GetMasterBypassParameter(bypassID, sizeof bypassID);
  report.Check("master-bypass query answers \"\"", bypassID[0] == '\0');

  for (const hostkit::expected::Parameter& p : hostkit::expected::Parameters()) {
    // Each parameter gets a fresh instance, so values left by one sweep cannot affect the next; an
    // open failure becomes that parameter's reason.
    hostkit::ModuleInstance fresh(c.modulePath);
    const std::string why = fresh.Open(kRate, 2, error) ? Traverse(fresh, p) : error;
    report.Check(std::string("traversal of ") + p.name + ": host path, value, state, text back",
                 why.empty(), why);
  }

  // The text cases change values, so they run on their own instance.
  hostkit::ModuleInstance texts(c.modulePath);
  const std::string textWhy = texts.Open(kRate, 2, error) ? TextDifference(texts.Params()) : error;
  report.Check("text shown at maximum lengths and text typed", textWhy.empty(), textWhy);

  bool refused = true;
  // && short-circuits, so after the first wrong answer the remaining identifiers are not tried.
  for (const char* id : {"0", "6", "MasterBypassID"})
    refused =
        refused && params.UpdateParameterNormalizedValue(id, 0.5, AAX_eUpdateSource_Unspecified) ==
                       AAX_ERROR_INVALID_PARAMETER_ID;
  report.Check("unknown identifiers \"0\" and \"6\" answer -20001", refused);

  // The state bytes before and after the bypass is turned on must match, and the update itself
  // must succeed.
  std::vector<uint8_t> before, after;
  host.GetState(before, error);
  const bool set =
      params.UpdateParameterNormalizedValue("", 1.0, AAX_eUpdateSource_Unspecified) == AAX_SUCCESS;
  host.GetState(after, error);
  report.Check("master bypass on touches no parameter", set && before == after);
}

} // namespace velmtool
