// velm describe: what a host learns from the module, as text and as JSON, and a missing module.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VelmCli.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace velmtest {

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
  EXPECT_THAT(json.out, StartsWith("{\"module\": "));
  EXPECT_THAT(json.out, HasSubstr("\"id\": \"" VELM_BUNDLE_ID "\""));
  EXPECT_THAT(json.out, HasSubstr("{\"identifier\": \"5\", \"name\": \"Bypass\", \"kind\": "
                                  "\"int\", \"default\": 1"));

  const ProcessResult missing = Velm({"describe", "--module", "/nonexistent"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.err, AllOf(StartsWith("velm: "), HasSubstr("/nonexistent")));
}

} // namespace velmtest
