#include "SweepOption.h"

#include <sstream>

#include "NumberText.h"
#include "VELMParams.h"

namespace velmtool {

bool ParseSweep(const std::string& text, Sweep& sweep, std::string& error) {
  const size_t equals = text.find('=');
  const std::string name = text.substr(0, equals);
  sweep = Sweep{};
  for (int i = 0; i < kNumParams; ++i)
    if (name == kParamTable[i].symbol) sweep.paramIdx = i;
  if (equals == std::string::npos || sweep.paramIdx < 0) {
    error = "--sweep: '" + text + "' is not NAME=V1,V2,... with NAME one of amount, area, mix, " +
            "volume, bypass";
    return false;
  }
  std::istringstream values(text.substr(equals + 1));
  for (std::string value; std::getline(values, value, ',');) {
    double number = 0.0;
    if (!ParseNumber(value, number)) {
      error = "--sweep: '" + value + "' is not a number";
      return false;
    }
    sweep.values.push_back(value);
  }
  if (sweep.values.empty() || static_cast<int>(sweep.values.size()) > kMaxSweepValues) {
    error = "--sweep " + text + ": give 1 to " + std::to_string(kMaxSweepValues) + " values";
    return false;
  }
  return true;
}

} // namespace velmtool
