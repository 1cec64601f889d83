// Reading a channel I/O string into configurations and totals.

#include <vector>

#include <gtest/gtest.h>

#include "IPlugProcessor.h"
#include "VELM.h"

namespace {

using iplug::IOConfig;
using iplug::IPlugProcessor;
using iplug::kWildcardChannels;

// Each case pairs an input string with the configurations and four totals expected back; the
// totals are maxima across configurations, not sums: for "1.1-1 2-2.2.2" inputs give 2 and 2, so
// 2, outputs 1 and 6, so 6.
struct ParseCase {
  const char* text;
  std::vector<std::vector<int>> inputs; // per configuration: channels per bus
  std::vector<std::vector<int>> outputs;
  int maxInChans, maxOutChans, maxInBuses, maxOutBuses;
};

// "*-*" expects one wildcard bus each way but channel totals of 0; "0-2" has no input bus at all;
// the empty string yields no configurations and every total 0.
const ParseCase kCases[] = {
    {"1-1 2-2", {{1}, {2}}, {{1}, {2}}, 2, 2, 1, 1},
    {"  1-1   2-2 ", {{1}, {2}}, {{1}, {2}}, 2, 2, 1, 1},
    {"2.2-2", {{2, 2}}, {{2}}, 4, 2, 2, 1},
    {"0-2", {{}}, {{2}}, 0, 2, 0, 1},
    {"*-*", {{kWildcardChannels}}, {{kWildcardChannels}}, 0, 0, 1, 1},
    {"1.1-1 2-2.2.2", {{1, 1}, {2}}, {{1}, {2, 2, 2}}, 2, 6, 2, 3},
    {"", {}, {}, 0, 0, 0, 0},
};

TEST(ChannelIO, ParsesConfigurationsAndTotals) {
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
    std::vector<IOConfig> configs;
    // Starting at -1 shows the call writes every total, even for the empty string, where each must
    // come back 0.
    int inChans = -1, outChans = -1, inBuses = -1, outBuses = -1;
    const int n =
        IPlugProcessor::ParseChannelIOStr(c.text, configs, inChans, outChans, inBuses, outBuses);
    // ASSERT ends the whole test on a mismatch, so the loop below never indexes past c.inputs or
    // c.outputs.
    ASSERT_EQ(n, static_cast<int>(c.inputs.size()));
    ASSERT_EQ(configs.size(), c.inputs.size());
    for (size_t i = 0; i < configs.size(); ++i) {
      EXPECT_EQ(configs[i].inputBuses, c.inputs[i]) << "configuration " << i;
      EXPECT_EQ(configs[i].outputBuses, c.outputs[i]) << "configuration " << i;
    }
    EXPECT_EQ(inChans, c.maxInChans);
    EXPECT_EQ(outChans, c.maxOutChans);
    EXPECT_EQ(inBuses, c.maxInBuses);
    EXPECT_EQ(outBuses, c.maxOutBuses);
  }
}

// A second parse into the same vector must replace, not append: after "2.2-2.2 1-1" then "1-1" one
// configuration remains, and the totals fall from 4 and 2 to 1.
TEST(ChannelIO, ParsingReplacesEarlierResults) {
  std::vector<IOConfig> configs;
  int a, b, c, d;
  IPlugProcessor::ParseChannelIOStr("2.2-2.2 1-1", configs, a, b, c, d);
  IPlugProcessor::ParseChannelIOStr("1-1", configs, a, b, c, d);
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 1);
}

// Builds the plug-in with a default InstanceInfo and checks its layout: configuration 0 is mono, 1
// is stereo, so both maxima are 2 and both channels on each side count as connected.
TEST(ChannelIO, VelmOffersMonoThenStereo) {
  VELM plug{iplug::InstanceInfo{}};
  ASSERT_EQ(plug.NIOConfigs(), 2);
  EXPECT_EQ(plug.GetIOConfig(0).NInChans(), 1);
  EXPECT_EQ(plug.GetIOConfig(0).NOutChans(), 1);
  EXPECT_EQ(plug.GetIOConfig(1).NInChans(), 2);
  EXPECT_EQ(plug.GetIOConfig(1).NOutChans(), 2);
  EXPECT_EQ(plug.MaxNChannels(true), 2);
  EXPECT_EQ(plug.MaxNChannels(false), 2);
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_TRUE(plug.IsChannelConnected(true, ch));
    EXPECT_TRUE(plug.IsChannelConnected(false, ch));
  }
}

} // namespace
