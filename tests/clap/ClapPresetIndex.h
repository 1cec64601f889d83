#pragma once
// The test host's preset indexer: asks a .clap file's preset-discovery factory for its providers,
// lets each declare its locations, and collects every preset the metadata receiver is told of.

#include <cstdint>
#include <string>
#include <vector>

#include "ClapTestHost.h"
#include "api/ClapPresets.h"

namespace claphost {

struct IndexedLocation {
  uint32_t flags = 0;
  std::string name;
  uint32_t kind = 0;
  bool hasPath = false; // a null location is none
  std::string path;
};

struct IndexedPreset {
  std::string provider; // the provider's id
  std::string name;
  std::string loadKey;
  std::vector<std::string> pluginIds; // "abi:id"
  uint32_t flags = 0;
  std::vector<std::string> creators;
};

struct PresetIndex {
  std::vector<std::string> providers; // ids, in the factory's order
  std::vector<IndexedLocation> locations;
  std::vector<IndexedPreset> presets;
  std::vector<std::string> errors; // what went wrong, one line each
};

/** Indexes every provider of the factory under `factoryId` in `library`. */
PresetIndex IndexPresets(const ClapLibrary& library, const char* factoryId);

} // namespace claphost
