#pragma once
// The validator's report: one line per check as it completes ("ok   name" or
// "FAIL name: why"), then a last line "N passed, N failed".

#include <string>

namespace velmtool {

class ValidateReport {
public:
  /** Records and prints one check. Returns `passed`. */
  bool Check(const std::string& name, bool passed, const std::string& why = "");
  /** Prints the last line. */
  void PrintSummary() const;

  int Passed() const { return mPassed; }
  int Failed() const { return mFailed; }

private:
  int mPassed = 0;
  int mFailed = 0;
};

} // namespace velmtool
