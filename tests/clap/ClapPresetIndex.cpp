/*
 * Builds a PresetIndex by walking a preset-discovery factory. For each provider descriptor it
 * creates the provider with a host indexer, runs init while recording the locations that provider
 * declares, then asks for metadata at each of those locations through a receiver that appends
 * presets. The indexer and the receiver both carry one Indexing record as their user data, so
 * their captureless callbacks reach the shared index and the current provider's id. Problems are
 * never thrown: each becomes one line in index.errors, and indexing goes on with the next
 * provider.
 */
#include "ClapPresetIndex.h"

namespace claphost {

namespace {

/** What one provider declares and reports, with the host's tables that collect it. */
struct Indexing {
  // A reference to the caller's index, so every callback writes straight into the result
  // IndexPresets returns; the index outlives each Indexing, which lives for one provider only.
  PresetIndex& index;
  std::string provider;
  // True only around provider->init, so any declare_* call made at another time is logged as an
  // error (though a location is still recorded).
  bool inInit = false;

  // The callbacks receive only the C struct; its user-data pointer was set to this Indexing by
  // MakeIndexer or MakeReceiver.
  static Indexing& Of(const clap_preset_discovery_indexer* indexer) {
    return *static_cast<Indexing*>(indexer->indexer_data);
  }
  static Indexing& Of(const clap_preset_discovery_metadata_receiver* receiver) {
    return *static_cast<Indexing*>(receiver->receiver_data);
  }
  /** The preset the describing calls apply to; an error when none was begun. */
  IndexedPreset* Current(const char* call) {
    // The last preset counts as current only if this provider began it; otherwise a describing
    // call made before this provider's first begin_preset would land on the previous provider's
    // last preset.
    if (index.presets.empty() || index.presets.back().provider != provider) {
      index.errors.push_back(std::string(call) + " before begin_preset");
      return nullptr;
    }
    return &index.presets.back();
  }
};

// Returned by value: the function pointers are captureless lambdas, which convert to plain C
// function pointers, and indexer_data ties them to `indexing`.
clap_preset_discovery_indexer MakeIndexer(Indexing& indexing) {
  clap_preset_discovery_indexer indexer{};
  indexer.clap_version = CLAP_VERSION_DECLARED;
  indexer.name = "velm-test-host";
  indexer.vendor = "VELM tests";
  indexer.url = "";
  indexer.version = "1";
  indexer.indexer_data = &indexing;
  indexer.declare_filetype = [](const clap_preset_discovery_indexer* i,
                                const clap_preset_discovery_filetype* type) {
    Indexing& self = Indexing::Of(i);
    if (!self.inInit) self.index.errors.push_back("declare_filetype outside init");
    // File types and soundpacks are only checked for null and then dropped; only locations are
    // kept, since IndexPresets walks them afterwards.
    return type != nullptr;
  };
  indexer.declare_location = [](const clap_preset_discovery_indexer* i,
                                const clap_preset_discovery_location* location) {
    Indexing& self = Indexing::Of(i);
    if (!self.inInit) self.index.errors.push_back("declare_location outside init");
    if (!location) return false;
    // Null name or path strings become empty, and hasPath keeps a null location apart from an
    // empty path so get_metadata can be given null back.
    self.index.locations.push_back({location->flags, location->name ? location->name : "",
                                    location->kind, location->location != nullptr,
                                    location->location ? location->location : ""});
    return true;
  };
  indexer.declare_soundpack = [](const clap_preset_discovery_indexer* i,
                                 const clap_preset_discovery_soundpack* soundpack) {
    Indexing& self = Indexing::Of(i);
    if (!self.inInit) self.index.errors.push_back("declare_soundpack outside init");
    return soundpack != nullptr;
  };
  indexer.get_extension = [](const clap_preset_discovery_indexer*, const char*) -> const void* {
    return nullptr;
  };
  return indexer;
}

clap_preset_discovery_metadata_receiver MakeReceiver(Indexing& indexing) {
  using Receiver = const clap_preset_discovery_metadata_receiver*;
  clap_preset_discovery_metadata_receiver receiver{};
  receiver.receiver_data = &indexing;
  receiver.on_error = [](Receiver r, int32_t osError, const char* message) {
    Indexing::Of(r).index.errors.push_back("on_error " + std::to_string(osError) + ": " +
                                           (message ? message : ""));
  };
  // Never refuses: it appends a preset tagged with this provider, which becomes current for the
  // describing calls that follow.
  receiver.begin_preset = [](Receiver r, const char* name, const char* loadKey) {
    Indexing& self = Indexing::Of(r);
    IndexedPreset preset;
    preset.provider = self.provider;
    preset.name = name ? name : "";
    preset.loadKey = loadKey ? loadKey : "";
    self.index.presets.push_back(preset);
    return true;
  };
  receiver.add_plugin_id = [](Receiver r, const clap_universal_plugin_id* id) {
    // Plugin ids are stored as "abi:id", each null part written as empty; a null id is ignored.
    if (IndexedPreset* preset = Indexing::Of(r).Current("add_plugin_id"); preset && id)
      preset->pluginIds.push_back(std::string(id->abi ? id->abi : "") + ":" +
                                  (id->id ? id->id : ""));
  };
  // Soundpack, description, timestamps, features and extra info are not stored; calling Current
  // still logs them when no preset was begun.
  receiver.set_soundpack_id = [](Receiver r, const char*) { Indexing::Of(r).Current("soundpack"); };
  receiver.set_flags = [](Receiver r, uint32_t flags) {
    if (IndexedPreset* preset = Indexing::Of(r).Current("set_flags")) preset->flags = flags;
  };
  receiver.add_creator = [](Receiver r, const char* creator) {
    if (IndexedPreset* preset = Indexing::Of(r).Current("add_creator"); preset && creator)
      preset->creators.push_back(creator);
  };
  receiver.set_description = [](Receiver r, const char*) {
    Indexing::Of(r).Current("set_description");
  };
  receiver.set_timestamps = [](Receiver r, clap_timestamp, clap_timestamp) {
    Indexing::Of(r).Current("set_timestamps");
  };
  receiver.add_feature = [](Receiver r, const char*) { Indexing::Of(r).Current("add_feature"); };
  receiver.add_extra_info = [](Receiver r, const char*, const char*) {
    Indexing::Of(r).Current("add_extra_info");
  };
  return receiver;
}

} // namespace

PresetIndex IndexPresets(const ClapLibrary& library, const char* factoryId) {
  PresetIndex index;
  // A null Entry, from a library that failed to load, is reported the same way as a factory the
  // entry does not offer.
  const auto* factory = library.Entry() ? static_cast<const clap_preset_discovery_factory*>(
                                              library.Entry()->get_factory(factoryId))
                                        : nullptr;
  if (!factory) {
    index.errors.push_back(std::string("no factory ") + factoryId);
    return index;
  }
  const uint32_t count = factory->count(factory);
  for (uint32_t i = 0; i < count; ++i) {
    const clap_preset_discovery_provider_descriptor* desc = factory->get_descriptor(factory, i);
    if (!desc || !desc->id) {
      index.errors.push_back("provider " + std::to_string(i) + " has no descriptor");
      continue;
    }
    index.providers.push_back(desc->id);
    // One Indexing per provider; its address is handed to the indexer and the receiver, so it has
    // to stay alive until destroy below.
    Indexing indexing{index, desc->id};
    const clap_preset_discovery_indexer indexer = MakeIndexer(indexing);
    const clap_preset_discovery_provider* provider = factory->create(factory, &indexer, desc->id);
    if (!provider) {
      index.errors.push_back(std::string("cannot create provider ") + desc->id);
      continue;
    }
    // Remembering where this provider's locations start limits the metadata pass to the ones it
    // declared, not those of earlier providers.
    const size_t firstLocation = index.locations.size();
    indexing.inInit = true;
    const bool initialised = provider->init(provider);
    indexing.inInit = false;
    if (!initialised) index.errors.push_back(std::string("init failed: ") + desc->id);
    const clap_preset_discovery_metadata_receiver receiver = MakeReceiver(indexing);
    // A failed init skips the metadata pass entirely, but the provider is still destroyed below.
    for (size_t l = firstLocation; initialised && l < index.locations.size(); ++l) {
      // The loop bound re-reads the size, so a location declared during get_metadata is visited
      // too.
      const IndexedLocation location = index.locations[l]; // a copy: the list may grow
      if (!provider->get_metadata(provider, location.kind,
                                  location.hasPath ? location.path.c_str() : nullptr, &receiver))
        index.errors.push_back("get_metadata failed at " + location.name);
    }
    provider->destroy(provider);
  }
  return index;
}

} // namespace claphost
