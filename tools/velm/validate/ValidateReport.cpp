#include "ValidateReport.h"

#include <cstdio>

namespace velmtool {

bool ValidateReport::Check(const std::string& name, bool passed, const std::string& why) {
  if (passed) {
    ++mPassed;
    std::printf("ok   %s\n", name.c_str());
  } else {
    ++mFailed;
    std::printf("FAIL %s%s%s\n", name.c_str(), why.empty() ? "" : ": ", why.c_str());
  }
  std::fflush(stdout);
  return passed;
}

void ValidateReport::PrintSummary() const {
  std::printf("%d passed, %d failed\n", mPassed, mFailed);
}

} // namespace velmtool
