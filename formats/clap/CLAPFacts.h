#pragma once
// What CLAP hosts learn about the plug-in beyond its parameters: the two plug-ins of the file,
// their ids, names and features, and the host-facing texts of the switches. Sessions store the
// ids and parameter ids: they never change.

#include <cstdint>

namespace velmclap {

struct Variant {
  const char* id;
  const char* name;
  const char* portType; // "mono" or "stereo"
  uint32_t nChannels;   // in and out
  const char* const* features;
};

inline constexpr const char* kMonoFeatures[] = {"audio-effect", "distortion", "mono", nullptr};
inline constexpr const char* kStereoFeatures[] = {"audio-effect", "distortion", "stereo", nullptr};

inline constexpr Variant kVariants[] = {
    {"example.orvalen.velm.mono", "VELM Mono", "mono", 1, kMonoFeatures},
    {"example.orvalen.velm.stereo", "VELM Stereo", "stereo", 2, kStereoFeatures},
};
inline constexpr uint32_t kNumVariants = 2;

inline constexpr char kVendor[] = "Orvalen";
inline constexpr char kURL[] = "https://orvalen.example/velm";
inline constexpr char kVersion[] = "1.0.0";
inline constexpr char kDescription[] = "Audio enhancer: a driven high shelf with a soft saturation";

/** The engage switch's parameter index, its host-facing title and value texts (0, 1). */
inline constexpr int kEngageParam = 4;
inline constexpr char kEngageTitle[] = "Engage";
inline constexpr const char* kEngageTexts[] = {"Off", "On"};

} // namespace velmclap
