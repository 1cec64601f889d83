// velm describe: what a host learns from the module, as text and as JSON, and a missing module.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "VelmCli.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace velmtest {

// The text form is checked piece by piece, then the same facts through --json, then a module path
// that does not exist.
TEST(VelmDescribe, DescribeTellsWhatAHostLearns) {
  const ProcessResult text = Velm({"describe"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const char* part :
       {"effect " VELM_BUNDLE_ID, "category: 0x40", "manufacturer: Orvalen", "version: 1.0.0",
        "create procedure 0: instance", "23  private data, 8 bytes", "AudioSuite type code: IEA2",
        "\"\"  Master Bypass  bool  0  0  2  discrete  automatable  \"bypass\"",
        "\"4\"  Volume  double  0  0.5  128  continuous  automatable  \"0.00dB\""})
    EXPECT_THAT(text.out, HasSubstr(part));

  const ProcessResult json = Velm({"describe", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // parse throws on text that is not JSON, which fails the test.
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_TRUE(doc.at("module").is_string());
  EXPECT_EQ(doc.at("manufacturer"), "Orvalen");
  EXPECT_THAT(json.out, HasSubstr("\"id\": \"" VELM_BUNDLE_ID "\""));
  const auto& params = doc.at("parameters");
  // The parameter with identifier "5" is found by search rather than by position in the array.
  const auto bypass = std::find_if(params.begin(), params.end(), [](const nlohmann::json& p) {
    return p.at("identifier") == "5";
  });
  ASSERT_NE(bypass, params.end());
  EXPECT_EQ(bypass->at("name"), "Bypass");
  EXPECT_EQ(bypass->at("kind"), "int");
  EXPECT_EQ(bypass->at("default"), 1.0);

  // A missing module gives exit status 1 and a message that starts with "velm: " and names the
  // path.
  const ProcessResult missing = Velm({"describe", "--module", "/nonexistent"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.err, AllOf(StartsWith("velm: "), HasSubstr("/nonexistent")));
}

} // namespace velmtest
