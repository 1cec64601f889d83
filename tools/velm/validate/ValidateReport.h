#pragma once
// The validator's report: one line per check as it completes ("ok   name" or
// "FAIL name: why"), then a last line "N passed, N failed"; or, as JSON, one document at the end
// with every check and the counts.

#include <string>
#include <vector>

namespace velmtool {

class ValidateReport {
public:
  explicit ValidateReport(bool json = false) : mJson(json) {}

  /** Records and prints one check. Returns `passed`. */
  bool Check(const std::string& name, bool passed, const std::string& why = "");
  /** Prints the last line, or the JSON document. */
  void PrintSummary() const;

  int Passed() const { return mPassed; }
  int Failed() const { return mFailed; }

private:
  struct Entry {
    std::string name;
    bool passed;
    std::string why;
  };

  bool mJson;
  std::vector<Entry> mEntries; // kept for the JSON document
  int mPassed = 0;
  int mFailed = 0;
};

} // namespace velmtool
