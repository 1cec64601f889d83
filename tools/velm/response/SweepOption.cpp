#include "SweepOption.h"

#include <algorithm>
#include <sstream>

#include "Commands.h"

#include "NumberText.h"
#include "VELMParams.h"

namespace velmtool {

namespace {

// An error quotes this much of what was typed: enough to recognise it, not a screenful.
constexpr size_t kMaxQuotedChars = 40;

// Text of up to 40 characters is quoted whole. Longer text keeps its first 40 characters, followed
// by "...".
std::string Quoted(const std::string& text) {
  return text.size() <= kMaxQuotedChars ? text : text.substr(0, kMaxQuotedChars) + "...";
}

} // namespace

bool ParseSweep(const std::string& text, Sweep& sweep, std::string& error) {
  const size_t equals = text.find('=');
  // Without '=', substr takes the whole text as the name. That fails the lookup, and the error
  // below reports it.
  const std::string name = text.substr(0, equals);
  sweep = Sweep{};
  for (int i = 0; i < kNumParams; ++i)
    if (name == kParamTable[i].symbol) sweep.paramIdx = i;
  if (equals == std::string::npos || sweep.paramIdx < 0) {
    error = "--sweep: '" + Quoted(text) +
            "' is not NAME=V1,V2,... with NAME one of amount, area, mix, " + "volume, bypass";
    return false;
  }
  std::istringstream values(text.substr(equals + 1));
  // Splitting on ',' yields no final empty value for a trailing comma: "amount=0,5," gives two
  // values.
  for (std::string value; std::getline(values, value, ',');) {
    double number = 0.0;
    if (!ParseNumber(value, number)) {
      error = "--sweep: '" + Quoted(value) + "' is not a number";
      return false;
    }
    // The text is kept as typed rather than the parsed number; the session hands it to the
    // plug-in's own text entry.
    sweep.values.push_back(value);
  }
  if (sweep.values.empty() || static_cast<int>(sweep.values.size()) > kMaxSweepValues) {
    error =
        "--sweep " + Quoted(text) + ": give 1 to " + std::to_string(kMaxSweepValues) + " values";
    return false;
  }
  return true;
}

void WarnAboutSweepRange(const Sweep& sweep) {
  if (sweep.paramIdx < 0) return;
  const ParamSpec& spec = kParamTable[sweep.paramIdx];
  for (const std::string& text : sweep.values) {
    double value = 0.0;
    // The result is not checked because ParseSweep already accepted every value as a number.
    ParseNumber(text, value);
    if (value >= spec.minValue && value <= spec.maxValue) continue;
    // With a range of 0..10, a typed 25 is reported as "using 10", the clamped value.
    PrintMessage("--sweep " + std::string(spec.symbol) + "=" + text + " is outside " +
                 FormatNumber(spec.minValue) + ".." + FormatNumber(spec.maxValue) + "; using " +
                 FormatNumber(std::clamp(value, spec.minValue, spec.maxValue)));
  }
}

} // namespace velmtool
