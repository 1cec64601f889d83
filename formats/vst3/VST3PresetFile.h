#pragma once
// The preset file hosts read (.vstpreset): a header ("VST3", format version 1, the component's
// class identifier as 32 hex digits, the offset of the chunk list), the data chunks, then the
// chunk list ("List", entry count, and per entry a four-character id, offset and size). Every
// number little-endian; offsets from the start of the file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "PlugIdentity.h"

namespace velmvst3 {

/** Ids of the chunks a preset file holds. */
inline constexpr char kPresetComponentChunk[] = "Comp"; // the component's state
inline constexpr char kPresetMetaInfoChunk[] = "Info";  // XML: preset and plug-in names
inline constexpr int kPresetHeaderBytes = 48;           // id, version, class id, list offset
inline constexpr int kPresetListEntryBytes = 20;        // id, offset, size

/** The meta information of `preset` for `variant`'s class, as XML. */
std::string PresetMetaInfo(const plugid::Variant& variant, const plugid::FactoryPreset& preset);

/** A whole preset file for `classID` holding `componentState` and the XML `metaInfo`. */
std::vector<uint8_t> PresetFileBytes(const plugid::ClassID& classID,
                                     std::span<const uint8_t> componentState,
                                     const std::string& metaInfo);

/** The file name hosts list the preset by: its name, with characters no path may hold
 * replaced, and the extension. */
std::string PresetFileName(const plugid::FactoryPreset& preset);

} // namespace velmvst3
