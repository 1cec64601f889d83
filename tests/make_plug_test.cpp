// Creating an instance: what the configuration record gives the framework, and the state a
// new instance starts in.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "IPlugAAX.h"
#include "ReferenceFigures.h"
#include "VELM.h"
#include "VELMLayout.h"

namespace {

namespace ref = velmtest::ref;

std::unique_ptr<iplug::IPlugAAX> Make() {
  return std::unique_ptr<iplug::IPlugAAX>(MakePlug(iplug::InstanceInfo{}));
}

// A fresh instance from MakePlug must report exactly the configuration it was built from: names,
// channel string, version in every form, identifiers, MIDI and state flags, UI, preset count and
// parameter count.
TEST(MakePlug, RecordsTheConfiguration) {
  const auto plug = Make();
  EXPECT_STREQ(plug->GetPluginName(), "VELM");
  EXPECT_STREQ(plug->GetProductName(), "VELM");
  EXPECT_STREQ(plug->GetMfrName(), "Orvalen");
  EXPECT_STREQ(plug->GetChannelIOStr(), "1-1 2-2");
  // GetPluginVersion(false) gives the packed form and GetPluginVersion(true) the decimal one, so
  // version 1.0.0 reads 0x10000 and 10000, matching the "v1.0.0" text checked below.
  EXPECT_EQ(plug->GetPluginVersion(false), 0x10000);
  EXPECT_EQ(plug->GetPluginVersion(true), 10000);
  std::string version;
  plug->GetPluginVersionStr(version);
  EXPECT_EQ(version, "v1.0.0");
  EXPECT_EQ(plug->GetUniqueID(), 0x56454C31u); // 'VEL1'
  EXPECT_EQ(plug->GetMfrID(), 0x4F72766Cu);    // 'Orvl'
  EXPECT_EQ(plug->GetLatency(), 0);
  EXPECT_FALSE(plug->DoesMIDIIn());
  EXPECT_FALSE(plug->DoesMIDIOut());
  EXPECT_FALSE(plug->DoesMPE());
  EXPECT_FALSE(plug->DoesStateChunks());
  EXPECT_EQ(plug->GetPluginType(), 0);
  EXPECT_TRUE(plug->HasUI());
  EXPECT_FALSE(plug->GetHostResizeEnabled());
  EXPECT_EQ(plug->NPresets(), 1);
  EXPECT_EQ(plug->NParams(), kNumParams);
  // Only the presence of a dot is checked, not the identifier's text.
  EXPECT_NE(std::string(plug->GetBundleID()).find('.'), std::string::npos); // reverse DNS
}

// The editor's default size comes from the layout header, so this holds only while that header and
// the configuration agree.
TEST(MakePlug, RecordsEditorSizeAndLimits) {
  const auto plug = Make();
  EXPECT_EQ(plug->GetEditorWidth(), velm::layout::kEditorWidth);
  EXPECT_EQ(plug->GetEditorHeight(), velm::layout::kEditorHeight);
  EXPECT_EQ(plug->GetMinWidth(), 120);
  EXPECT_EQ(plug->GetMaxWidth(), 480);
  EXPECT_EQ(plug->GetMinHeight(), 328);
  EXPECT_EQ(plug->GetMaxHeight(), 1314);
}

// With no host call yet, the sample rate is the reference rate and the block size 512, and every
// parameter holds its table default exactly.
TEST(MakePlug, StartsAtDefaultsWithPlatformRateAndBlockSize) {
  const auto plug = Make();
  for (int i = 0; i < plug->NParams(); ++i)
    EXPECT_EQ(plug->GetParam(i)->Value(), kParamTable[i].defaultValue) << "parameter " << i;
  EXPECT_EQ(plug->GetSampleRate(), ref::kSampleRate);
  EXPECT_EQ(plug->GetBlockSize(), 512);
}

// Amount is set and OnParamChange called on a only; b keeping 0.0 in both its parameter and its
// control target shows that instances share neither parameter nor control state.
TEST(MakePlug, InstancesAreIndependent) {
  const auto a = Make();
  const auto b = Make();
  ASSERT_NE(a.get(), b.get());
  a->GetParam(kAmount)->Set(7.0);
  a->OnParamChange(kAmount);
  EXPECT_EQ(b->GetParam(kAmount)->Value(), 0.0);
  EXPECT_EQ(static_cast<VELM&>(*b).GetAmountTarget(), 0.0);
}

} // namespace
