// What velm tells about itself: its version, the render command's help with every option and an
// example, and the manual page generated from that help.

#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Subprocess.h"

namespace {

using ::testing::HasSubstr;

// Runs the built binary at the build-defined VELM_TOOL_PATH with the given arguments and returns
// its exit code and captured output for the checks below.
velmtest::ProcessResult Velm(const std::vector<std::string>& args) {
  return velmtest::RunProcess(VELM_TOOL_PATH, args);
}

TEST(VelmHelp, VersionIsTheProjects) {
  const velmtest::ProcessResult run = Velm({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The expected text joins string literals with VELM_VERSION, so the test follows the project's
  // version without edits. The trailing newline must match too.
  EXPECT_EQ(run.out, "velm " VELM_VERSION "\n");
}

TEST(VelmHelp, RenderHelpShowsEveryOptionAndAnExample) {
  const velmtest::ProcessResult run = Velm({"render", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  // Each text is checked on its own, so a failure names the exact option or phrase missing from
  // the help.
  for (const char* text :
       {"Usage: velm render", "--out-dir DIR", "--format EXT", "--jobs N", "--force", "--bits B",
        "--no-dither", "--quiet", "--amount", "--block", "--state", "--save-state",
        "default 32f for WAV and AIFF, 24 for FLAC", "RF64", "Example:\n  velm render "})
    EXPECT_THAT(run.out, HasSubstr(text));
}

TEST(VelmHelp, ManualPageHoldsEachCommandsHelp) {
  // An empty VELM_MAN_PAGE means the build made no manual page, so the test is skipped rather than
  // failed.
  if (std::string(VELM_MAN_PAGE).empty()) GTEST_SKIP() << "help2man is not installed";
  std::ifstream in(VELM_MAN_PAGE);
  // Reads the whole file into one string. A stream that failed to open gives an empty page, which
  // then fails every check below.
  const std::string page{std::istreambuf_iterator<char>(in), {}};
  EXPECT_THAT(page, HasSubstr(".TH VELM \"1\""));
  EXPECT_THAT(page, HasSubstr(".SH COMMANDS"));
  for (const char* command : {"render", "response", "describe", "validate", "editor"})
    EXPECT_THAT(page, HasSubstr(std::string(".SS ") + command));
  // Manual page source writes each hyphen as \-, so --out-dir appears as \-\-out\-dir. The C++
  // literal doubles each backslash.
  EXPECT_THAT(page, HasSubstr("\\-\\-out\\-dir"));
}

} // namespace
