// velm validate: every check passes on the built module; a missing module and broken modules
// (one lacking entry points, one whose description fails) are reported as failed checks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VelmCli.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace velmtest {

TEST(VelmValidate, ValidatePassesEveryCheck) {
  const ProcessResult r = Velm({"validate"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_THAT(lines.back(), AllOf(HasSubstr(" passed, 0 failed"),
                                  StartsWith(std::to_string(lines.size() - 1) + " passed")));
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_THAT(lines[i], StartsWith("ok   "));
}

TEST(VelmValidate, ValidateFailsCleanlyWithoutAModule) {
  const ProcessResult r = Velm({"validate", "--module", "/nonexistent"});
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_THAT(lines[0], AllOf(StartsWith("FAIL module loads"), HasSubstr("/nonexistent")));
  EXPECT_EQ(lines[1], "0 passed, 1 failed");
}

TEST(VelmValidate, ValidateReportsBrokenModulesAsFailedChecks) {
  struct Case {
    const char* path;
    const char* failure;
  } cases[] = {
      {BROKEN_MODULE_PATH, "FAIL exports the seven entry points: missing ACFRegisterPlugin"},
      {FAILING_MODULE_PATH, "FAIL ACFRegisterPlugin describes the module: answered -20004"}};
  for (const Case& c : cases) {
    const ProcessResult r = Velm({"validate", "--module", c.path});
    EXPECT_EQ(r.exitCode, 1) << c.path; // a failure, not a crash
    EXPECT_THAT(r.out, HasSubstr(c.failure));
    EXPECT_THAT(Lines(r.out).back(), HasSubstr(" failed"));
    EXPECT_THAT(r.out, HasSubstr("FAIL module can make instances"));
  }
}

} // namespace velmtest
