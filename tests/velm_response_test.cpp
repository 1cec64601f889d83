// velm response as a user runs it: the settled gains against the reference figures, chosen
// frequencies, and refused requests.

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ReferenceFigures.h"
#include "VelmCli.h"

namespace velmtest {
namespace {

// The table's rows: frequency and gain in dB.
std::vector<std::pair<double, double>> TableRows(const std::string& text) {
  // Each line is read as a frequency followed by a gain. A line that does not start with two
  // numbers, such as a header or a blank line, adds no row. So "50 -3.2" gives (50, -3.2) and a
  // title line is dropped.
  std::vector<std::pair<double, double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    double freq = 0.0, gain = 0.0;
    if (fields >> freq >> gain) rows.emplace_back(freq, gain);
  }
  return rows;
}

TEST(VelmResponse, ResponsePrintsTheSettledGains) {
  const velmtest::ref::PlugGainRow& row =
      velmtest::ref::kPlugGains[std::size(velmtest::ref::kPlugGains) - 2]; // 10, 100
  const ProcessResult run = Velm({"response", "--amount", "10", "--area", "100"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = TableRows(run.out);
  // The row count must equal the reference frequency count before the pairwise loop. Otherwise the
  // loop could index past the shorter list.
  ASSERT_EQ(rows.size(), velmtest::ref::kPlugGainFreqsHz.size()) << run.out;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Frequencies must parse back exactly to the reference values. Gains only need to fall within
    // kGainToleranceDb of the reference.
    EXPECT_EQ(rows[i].first, velmtest::ref::kPlugGainFreqsHz[i]);
    EXPECT_NEAR(rows[i].second, row.gainDb[i], velmtest::ref::kGainToleranceDb);
  }
}

TEST(VelmResponse, ResponseAtChosenFrequencies) {
  // Two values after --freq ask for exactly those two rows, in that order.
  const ProcessResult run = Velm({"response", "--mix", "0", "--freq", "50", "5000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = TableRows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  EXPECT_EQ(rows[0].first, 50.0);
  EXPECT_EQ(rows[1].first, 5000.0);
  for (const auto& r : rows)
    EXPECT_EQ(r.second, 0.0); // dry only: unity gain
}

TEST(VelmResponse, BadRequestsAreRefusedWithOneLine) {
  const std::vector<std::string> cases[] = {
      {"response", "--freq", "0"},
      {"response", "--rate", "8000", "--freq", "5000"},
      {"response", "--rate", "fast"},
  };
  // named[i] belongs to cases[i]: the option that each refused request's message must mention.
  const char* named[] = {"--freq", "--freq", "--rate"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ProcessResult run = Velm(cases[i]);
    EXPECT_NE(run.exitCode, 0) << named[i];
    EXPECT_EQ(run.out, "") << named[i];
    // Exactly one newline means the refusal is a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind from position 0 matches only when the message starts with "velm: ".
    EXPECT_EQ(run.err.rfind("velm: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(named[i]), std::string::npos) << run.err;
  }
}

} // namespace
} // namespace velmtest
