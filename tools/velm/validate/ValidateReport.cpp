/*
 * Collects the validator's check results: Check counts each result and either prints it at once
 * or, in JSON mode, stores it, and PrintSummary then prints the totals line or one JSON document
 * built from the stored entries.
 */
#include "ValidateReport.h"

#include <cstdio>

#include "JsonOutput.h"

namespace velmtool {

bool ValidateReport::Check(const std::string& name, bool passed, const std::string& why) {
  (passed ? mPassed : mFailed)++;
  if (mJson) {
    mEntries.push_back({name, passed, why});
    return passed;
  }
  if (passed) {
    std::printf("ok   %s\n", name.c_str());
  } else {
    std::printf("FAIL %s%s%s\n", name.c_str(), why.empty() ? "" : ": ", why.c_str());
  }
  // Flushing makes each line appear as soon as its check completes.
  std::fflush(stdout);
  return passed;
}

void ValidateReport::PrintSummary() const {
  if (mJson) {
    Json checks = Json::array();
    for (const Entry& e : mEntries) {
      Json check{{"name", e.name}, {"passed", e.passed}};
      if (!e.why.empty()) check["why"] = e.why;
      checks.push_back(check);
    }
    PrintJson({{"checks", checks}, {"passed", mPassed}, {"failed", mFailed}});
    return;
  }
  std::printf("%d passed, %d failed\n", mPassed, mFailed);
}

} // namespace velmtool
