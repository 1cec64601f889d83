/*
 * Builds the effect's description for the host: its names, its category, one component per parsed
 * channel configuration, the two create procedures, then the effect itself, the maker's name and
 * the version. Every step's result passes through Accumulate, so later calls still run after a
 * failure but only the first failing result is returned. The maker's name and version are set even
 * after a failure.
 */
#include "AAXDescription.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AAXHostServices.h"
#include "AAX_CEffectGUI_IPLUG.h"
#include "PlugIdentity.h"
#include "PlugSeam.h"

namespace {

// Keeps the first failure.
void Accumulate(AAX_Result& err, AAX_Result result) {
  if (err == AAX_SUCCESS) err = result;
}

AAX_SIPlugSetupInfo SetupInfo(const iplug::Config& config, const iplug::IOConfig& io, int index) {
  AAX_SIPlugSetupInfo setup;
  // Stem formats come from the first bus's channel count on each side; a side without buses gives
  // the format for 0 channels.
  setup.mInputStemFormat =
      AAX_StemFormatForChannelCount(io.inputBuses.empty() ? 0 : io.inputBuses.front());
  setup.mOutputStemFormat =
      AAX_StemFormatForChannelCount(io.outputBuses.empty() ? 0 : io.outputBuses.front());
  setup.mManufacturerID = config.mfrID;
  setup.mProductID = config.uniqueID;
  const plugid::Variant& variant = plugid::kVariants[index];
  // The variant at the configuration's index supplies both the native and the AudioSuite type
  // codes.
  setup.mPluginID = AAX_FourCharCode(variant.aaxNativeID);
  setup.mAudiosuiteID = AAX_FourCharCode(variant.aaxAudioSuiteID);
  setup.mLatency = config.latency;
  return setup;
}

} // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection) {
  AAX_IEffectDescriptor* effect = collection->NewDescriptor();
  if (!effect) return AAX_ERROR_NULL_OBJECT;

  const iplug::Config& config = GetPlugConfig();
  AAX_Result err = AAX_SUCCESS;

  // One name per line of the name text; an empty line ends the list.
  const std::string names = config.pluginName;
  // Example: "Velm\nVel\n" adds "Velm" and then "Vel"; the trailing newline moves begin to the
  // text's end and stops the loop. With "A\n\nB" the empty second line ends the list, so "B" is
  // never added.
  for (size_t begin = 0; begin < names.size();) {
    // find gives npos when no newline follows; min turns that into the text's end, so a last line
    // without a newline is still taken.
    const size_t end = std::min(names.find('\n', begin), names.size());
    if (end == begin) break;
    const std::string name = names.substr(begin, end - begin);
    Accumulate(err, effect->AddName(name.c_str()));
    Accumulate(err, collection->AddPackageName(name.c_str()));
    begin = end + 1;
  }
  Accumulate(err, effect->AddCategory(plugid::kAAXCategory));

  std::vector<iplug::IOConfig> ioConfigs;
  int nInChans = 0, nOutChans = 0, nInBuses = 0, nOutBuses = 0;
  // Configurations beyond kNumVariants are parsed but not described, because there are no type
  // codes for them.
  const int nConfigs = iplug::IPlugProcessor::ParseChannelIOStr(
      config.channelIOStr, ioConfigs, nInChans, nOutChans, nInBuses, nOutBuses);
  // Each configuration has one input bus (no side-chain) and takes the type codes of the variant
  // at its index.
  for (int i = 0; i < nConfigs && i < plugid::kNumVariants; ++i)
    Accumulate(err, AAX_CIPlugParameters::StaticDescribe(
                        effect, SetupInfo(config, ioConfigs[static_cast<size_t>(i)], i)));

  Accumulate(err, effect->AddProcPtr(reinterpret_cast<void*>(&iplug::IPlugAAX::Create),
                                     kAAX_ProcPtrID_Create_EffectParameters));
  Accumulate(err, effect->AddProcPtr(reinterpret_cast<void*>(&AAX_CEffectGUI_IPLUG::Create),
                                     kAAX_ProcPtrID_Create_EffectGUI));
  // The effect joins the collection only when every earlier step succeeded.
  if (err == AAX_SUCCESS) Accumulate(err, collection->AddEffect(config.bundleID, effect));
  // Any failure, including one from AddEffect, goes to the host's assertion handler before the
  // result is returned.
  if (err != AAX_SUCCESS) AAXAssertFailed("err == AAX_SUCCESS", __FILE_NAME__, __LINE__);

  // Reported whatever happened before; their answers do not count.
  collection->SetManufacturerName(config.mfrName);
  collection->SetPackageVersion(static_cast<uint32_t>(config.vendorVersion));
  return err;
}
