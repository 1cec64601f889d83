/*
 * Offers hosts one preset-discovery provider for the factory presets. The factory makes a Provider
 * bound to the host's indexer. Init declares a single location inside the plug-in, with no path.
 * GetMetadata walks the factory preset table, announcing each preset by name and load key and
 * tagging it with every variant's plug-in id, the factory-content flag and the maker.
 */
#include "CLAPPresetDiscovery.h"

#include <cstring>
#include <new>

#include "CLAPFacts.h"
#include "PlugPresets.h"

namespace velmclap {

namespace {

constexpr char kProviderID[] = "example.orvalen.velm.factory-presets";
constexpr char kLocationName[] = "VELM Factory Presets";
constexpr char kClapABI[] = "clap";

const clap_preset_discovery_provider_descriptor kProviderDescriptor = {
    CLAP_VERSION_DECLARED, kProviderID, kLocationName, kVendor};

/** A provider and the indexer it reports to. */
struct Provider {
  // Its provider_data points back at this Provider, so the callbacks can reach the indexer.
  clap_preset_discovery_provider clap{};
  const clap_preset_discovery_indexer* indexer = nullptr;
};

bool ProviderInit(const clap_preset_discovery_provider* provider) {
  const auto* indexer = static_cast<const Provider*>(provider->provider_data)->indexer;
  // An indexer without declare_location fails init.
  if (!indexer->declare_location) return false;
  const clap_preset_discovery_location location = {CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT,
                                                   kLocationName,
                                                   CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
  return indexer->declare_location(indexer, &location);
}

// Frees the whole Provider, including the clap struct the host holds.
void ProviderDestroy(const clap_preset_discovery_provider* provider) {
  delete static_cast<Provider*>(provider->provider_data);
}

bool ProviderGetMetadata(const clap_preset_discovery_provider*, uint32_t locationKind,
                         const char* location,
                         const clap_preset_discovery_metadata_receiver* receiver) {
  // Only the plug-in location declared in Init, with a null path, is served; any other kind or
  // path fails.
  if (locationKind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location || !receiver ||
      !receiver->begin_preset)
    return false;
  for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
    // Stops early when the receiver declines a preset, yet still reports success for what was
    // sent.
    if (!receiver->begin_preset(receiver, preset.name, preset.symbol)) break;
    // Optional receiver callbacks that are null are skipped.
    if (receiver->add_plugin_id)
      for (const Variant& variant : kVariants) {
        const clap_universal_plugin_id id = {kClapABI, variant.clapID};
        receiver->add_plugin_id(receiver, &id);
      }
    if (receiver->set_flags)
      receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    if (receiver->add_creator) receiver->add_creator(receiver, kVendor);
  }
  return true;
}

const void* ProviderGetExtension(const clap_preset_discovery_provider*, const char*) {
  return nullptr;
}

uint32_t FactoryCount(const clap_preset_discovery_factory*) {
  return 1;
}

const clap_preset_discovery_provider_descriptor*
FactoryGetDescriptor(const clap_preset_discovery_factory*, uint32_t index) {
  return index == 0 ? &kProviderDescriptor : nullptr;
}

const clap_preset_discovery_provider* FactoryCreate(const clap_preset_discovery_factory*,
                                                    const clap_preset_discovery_indexer* indexer,
                                                    const char* providerID) {
  // Any provider id but this one's gives null.
  if (!indexer || !providerID || std::strcmp(providerID, kProviderID) != 0) return nullptr;
  // nothrow: allocation failure gives null instead of throwing.
  auto* provider = new (std::nothrow) Provider;
  if (!provider) return nullptr;
  provider->indexer = indexer;
  provider->clap = {&kProviderDescriptor, provider,
                    ProviderInit,         ProviderDestroy,
                    ProviderGetMetadata,  ProviderGetExtension};
  return &provider->clap;
}

const clap_preset_discovery_factory kFactory = {FactoryCount, FactoryGetDescriptor, FactoryCreate};

} // namespace

const clap_preset_discovery_factory& PresetDiscoveryFactory() {
  return kFactory;
}

} // namespace velmclap
