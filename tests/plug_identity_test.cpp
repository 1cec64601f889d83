// The plug-in's identity and the seam, as formats read them: the variants follow the
// configuration's channel list, identifiers are distinct, and a delegate initialised through the
// seam holds the instance's parameters.

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IEditorDelegate.h"
#include "IPlugAAX.h"
#include "PlugIdentity.h"
#include "PlugSeam.h"

namespace {

// ParseChannelIOStr splits the configuration's channel string into one IOConfig per configuration.
// Their count must equal the variant table's, and variant i must have configuration i's channel
// count on both inputs and outputs.
TEST(PlugIdentity, VariantsFollowTheChannelConfigurations) {
  std::vector<iplug::IOConfig> ios;
  int nIn = 0, nOut = 0, nInBuses = 0, nOutBuses = 0;
  const int nConfigs = iplug::IPlugProcessor::ParseChannelIOStr(GetPlugConfig().channelIOStr, ios,
                                                                nIn, nOut, nInBuses, nOutBuses);
  ASSERT_EQ(nConfigs, plugid::kNumVariants);
  for (int i = 0; i < nConfigs; ++i) {
    const plugid::Variant& variant = plugid::kVariants[i];
    SCOPED_TRACE(variant.key);
    EXPECT_EQ(ios[static_cast<size_t>(i)].NInChans(), variant.nChannels);
    EXPECT_EQ(ios[static_cast<size_t>(i)].NOutChans(), variant.nChannels);
    // The lookup by channel count must return the address of this very table entry, not an equal
    // copy.
    EXPECT_EQ(plugid::VariantWithChannels(variant.nChannels), &variant);
    // Inputs and outputs have the same channel count, so a variant with n channels lists 2n LV2
    // audio ports.
    EXPECT_EQ(variant.lv2AudioPorts.size(), 2u * static_cast<size_t>(variant.nChannels));
  }
}

// One set gathers the VST3 class IDs of all variants and another gathers all their text
// identifiers, so insert returning false flags a clash across variants, not only within one.
TEST(PlugIdentity, IdentifiersAreDistinct) {
  std::set<plugid::ClassID> classIDs;
  std::set<std::string> texts;
  for (const plugid::Variant& variant : plugid::kVariants) {
    for (const plugid::ClassID& id : {variant.vst3Component, variant.vst3Controller}) {
      EXPECT_NE(id, plugid::ClassID{});
      EXPECT_TRUE(classIDs.insert(id).second);
    }
    // The two AAX IDs are cast to const char* so that all six kinds fit one initializer list.
    for (const char* text : {variant.key, variant.name, variant.lv2URI, variant.clapID,
                             static_cast<const char*>(variant.aaxNativeID),
                             static_cast<const char*>(variant.aaxAudioSuiteID)})
      EXPECT_TRUE(texts.insert(text).second) << text;
  }
  std::set<std::string> symbols;
  // Parameter symbols must be unique and use only lowercase letters and underscores. The unsigned
  // char cast keeps islower defined for any byte.
  for (const char* symbol : plugid::kParamSymbols) {
    EXPECT_TRUE(symbols.insert(symbol).second) << symbol;
    for (const char* c = symbol; *c; ++c)
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(*c)) || *c == '_') << symbol;
  }
}

// The dotted version must be rebuilt exactly from its three parts, and the configuration must
// carry the same packed version and bundle ID as the identity header.
TEST(PlugIdentity, VersionIsTheConfiguredOne) {
  EXPECT_EQ(std::to_string(plugid::kVersionMajor) + "." + std::to_string(plugid::kVersionMinor) +
                "." + std::to_string(plugid::kVersionPatch),
            plugid::kVersion);
  EXPECT_EQ(GetPlugConfig().vendorVersion, plugid::kPackedVersion);
  EXPECT_STREQ(GetPlugConfig().bundleID, plugid::kBundleID);
}

// A delegate built apart from any instance gets its parameters through InitPlugParams. Each one
// must match the parameter of a real instance from MakePlug in every field, current value
// included.
TEST(PlugSeam, EditorDelegateGetsTheInstanceParameters) {
  const std::unique_ptr<iplug::IPlugAAX> plug(MakePlug(iplug::InstanceInfo{}));
  iplug::IEditorDelegate delegate(GetPlugConfig().nParams);
  InitPlugParams(delegate);
  ASSERT_EQ(delegate.NParams(), plug->NParams());
  for (int i = 0; i < plug->NParams(); ++i) {
    const iplug::IParam& expected = *plug->GetParam(i);
    const iplug::IParam& param = *delegate.GetParam(i);
    SCOPED_TRACE(expected.GetName());
    EXPECT_STREQ(param.GetName(), expected.GetName());
    EXPECT_STREQ(param.GetLabel(), expected.GetLabel());
    EXPECT_EQ(param.Type(), expected.Type());
    EXPECT_EQ(param.GetMin(), expected.GetMin());
    EXPECT_EQ(param.GetMax(), expected.GetMax());
    EXPECT_EQ(param.GetStep(), expected.GetStep());
    EXPECT_EQ(param.GetDefault(), expected.GetDefault());
    EXPECT_EQ(param.Value(), expected.Value());
  }
}

} // namespace
