#pragma once
// What CLAP hosts learn about the plug-in beyond its parameters, from the plug-in's identity:
// the plug-in of each variant, the maker, and the host-facing texts of the switches.

#include "PlugIdentity.h"

namespace velmclap {

using Variant = plugid::Variant;
using plugid::kVariants;
inline constexpr uint32_t kNumVariants = plugid::kNumVariants;

inline constexpr const char* kVendor = plugid::kMaker;
inline constexpr const char* kURL = plugid::kMakerURL;
inline constexpr const char* kVersion = plugid::kVersion;
inline constexpr const char* kDescription = plugid::kDescription;

using plugid::kEngageParam;
using plugid::kEngageTexts;
using plugid::kEngageTitle;

} // namespace velmclap
