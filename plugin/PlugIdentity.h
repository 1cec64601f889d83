#pragma once
// Everything a plug-in format needs to know about VELM beyond its configuration record and its
// parameters: names, maker, version, the identifiers of every format, categories, variant and
// port names, and the texts hosts show beside the parameters. Formats learn about VELM from this
// file and PlugSeam.h only. Hosts store the identifiers in their sessions: they never change.
// Standard library only; the version and the bundle identifier come from the build
// (link velm_plugin_identity).

#include <array>
#include <cstdint>
#include <span>

#include "PlugColours.h"
#include "PlugPresets.h"

#if !defined(PLUGID_VERSION) || !defined(PLUGID_VERSION_MAJOR) || !defined(PLUGID_BUNDLE_ID)
#error                                                                                             \
    "PlugIdentity.h takes the version and bundle identifier from the build: link velm_plugin_identity"
#endif

namespace plugid {

// --- The plug-in and its maker ---

inline constexpr const char kName[] = "VELM";
inline constexpr const char kMaker[] = "Orvalen";
inline constexpr const char kMakerURL[] = "http://orvalen.example";
inline constexpr const char kMakerEmail[] = "info@orvalen.example";
/** One line, as plug-in lists show it. */
inline constexpr const char kDescription[] = "Audio enhancer: a drive-dependent high shelf with a "
                                             "soft saturation, mixed with the dry signal";
/** Reverse-DNS identifier of the plug-in's bundle. */
inline constexpr const char kBundleID[] = PLUGID_BUNDLE_ID;

/** The version of the build's project(), as text and as its three numbers. */
inline constexpr const char kVersion[] = PLUGID_VERSION;
inline constexpr int kVersionMajor = PLUGID_VERSION_MAJOR;
inline constexpr int kVersionMinor = PLUGID_VERSION_MINOR;
inline constexpr int kVersionPatch = PLUGID_VERSION_PATCH;
/** major << 16 | minor << 8 | patch, as the configuration record packs it. */
inline constexpr int kPackedVersion = kVersionMajor << 16 | kVersionMinor << 8 | kVersionPatch;

/** Four-character codes of the plug-in and of its maker. */
inline constexpr char kUniqueID[5] = "VEL1";
inline constexpr char kMakerCode[5] = "Orvl";

// --- Parameters, by parameter index ---

/** Stable lower-case identifiers: LV2 port symbols and command-line options. */
inline constexpr const char* kParamSymbols[] = {"amount", "area", "mix", "volume", "bypass"};

/** What hosts show beside each parameter. */
inline constexpr const char* kParamComments[] = {
    "Drive of the enhancer: how strongly the high band is lifted and saturated",
    "Voicing of the boosted band: moves the corner of the shelf",
    "Share of the enhanced signal in the output",
    "Output gain",
    "Engage switch: 1 processes, 0 passes the input through unchanged",
};
static_assert(std::size(kParamComments) == std::size(kParamSymbols));

/** The engage switch: 1 processes, 0 passes the input through. */
inline constexpr int kEngageParam = 4;
/** Its title and value texts (0 then 1) in the formats whose hosts show a parameter's switch
 * as "Bypass" ticked while processing, which misleads. */
inline constexpr const char kEngageTitle[] = "Engage";
inline constexpr const char* kEngageTexts[2] = {"Off", "On"};

// --- Variants: one plug-in per channel configuration, in the configuration's order ---

/** A 128-bit class identifier as four 32-bit words, most significant first. */
using ClassID = std::array<uint32_t, 4>;

/** An LV2 audio port, in port order after the control ports (one per parameter). */
struct LV2AudioPort {
  const char* symbol;
  const char* name;
  bool input;
  int channel; // 0 left (or mono), 1 right
};

inline constexpr LV2AudioPort kLV2MonoPorts[] = {
    {"in", "In", true, 0},
    {"out", "Out", false, 0},
};
inline constexpr LV2AudioPort kLV2StereoPorts[] = {
    {"in_l", "In L", true, 0},
    {"in_r", "In R", true, 1},
    {"out_l", "Out L", false, 0},
    {"out_r", "Out R", false, 1},
};

/** NULL-terminated CLAP feature lists. */
inline constexpr const char* kClapMonoFeatures[] = {"audio-effect", "distortion", "mono", nullptr};
inline constexpr const char* kClapStereoFeatures[] = {"audio-effect", "distortion", "stereo",
                                                      nullptr};

struct Variant {
  const char* key;  // "mono" or "stereo": suffix of identifiers
  const char* name; // as hosts list it
  int nChannels;    // in and out
  const char* lv2URI;
  std::span<const LV2AudioPort> lv2AudioPorts;
  const char* clapID;
  const char* const* clapFeatures;
  ClassID vst3Component;
  ClassID vst3Controller;
  char aaxNativeID[5];     // the host interface's component type code
  char aaxAudioSuiteID[5]; // and its offline (AudioSuite) type code
};

inline constexpr Variant kVariants[] = {
    {"mono", "VELM Mono", 1, "http://orvalen.example/plugins/velm#mono", kLV2MonoPorts,
     "example.orvalen.velm.mono", kClapMonoFeatures,
     ClassID{0x3CF81D5E, 0x2B9777B9, 0x5D00082E, 0xA973FA8F},
     ClassID{0xA6026375, 0xC6497FB8, 0xD8C9E4C4, 0x1E1E0169}, "IEF1", "IEA1"},
    {"stereo", "VELM Stereo", 2, "http://orvalen.example/plugins/velm#stereo", kLV2StereoPorts,
     "example.orvalen.velm.stereo", kClapStereoFeatures,
     ClassID{0x7BF6E693, 0x204CCBB6, 0x642878A8, 0xFB29CC65},
     ClassID{0x65869409, 0x506499D9, 0x42999BA9, 0xD2B72717}, "IEF2", "IEA2"},
};
inline constexpr int kNumVariants = static_cast<int>(std::size(kVariants));

/** The variant with `nChannels` in and out, or null. */
constexpr const Variant* VariantWithChannels(int nChannels) {
  for (const Variant& variant : kVariants)
    if (variant.nChannels == nChannels) return &variant;
  return nullptr;
}

// --- LV2 ---

inline constexpr const char kLV2URIBase[] = "http://orvalen.example/plugins/velm";
inline constexpr const char kLV2UIURI[] = "http://orvalen.example/plugins/velm#ui";
/** Key of the state chunk (an atom:Chunk of the parameter values as little-endian doubles). */
inline constexpr const char kLV2StateChunkURI[] = "http://orvalen.example/plugins/velm#chunk";
/** The plug-in's class beside lv2:Plugin. */
inline constexpr const char kLV2PluginClass[] = "lv2:FilterPlugin";
/** File names inside the bundle. */
inline constexpr const char kLV2DSPBinary[] = "VELM.so";
inline constexpr const char kLV2UIBinary[] = "VELM_ui.so";
inline constexpr const char kLV2PluginTtl[] = "VELM.ttl";

// --- VST3 ---

inline constexpr const char kVST3SubCategories[] = "Fx|Distortion";

// --- The host interface (AAX): plain values, the binding converts them ---

/** The harmonic category: distortion, saturation and harmonic enhancement. */
inline constexpr uint32_t kAAXCategory = 0x40;

} // namespace plugid
