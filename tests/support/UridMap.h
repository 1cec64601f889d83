#pragma once
// A host's URI map for driving LV2 binaries: every new URI gets the next number.

#include <map>
#include <string>

#include <lv2/urid/urid.h>

struct UridMap {
  std::map<std::string, LV2_URID> ids;
  LV2_URID_Map feature{
      this, [](LV2_URID_Map_Handle h, const char* uri) -> LV2_URID {
        auto& ids = static_cast<UridMap*>(h)->ids;
        return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
      }};
  LV2_URID Map(const char* uri) { return feature.map(this, uri); }
};
