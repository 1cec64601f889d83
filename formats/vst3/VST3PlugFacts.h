#pragma once
// What the VST3 binding needs to know about the plug-in beyond its configuration record and its
// parameters: names, maker, class identifiers, categories and the engage switch's texts.
// Hosts store the class identifiers in their sessions: they never change.

#include <array>
#include <cstdint>

namespace vst3facts {

inline constexpr const char kMaker[] = "Orvalen";
inline constexpr const char kMakerURL[] = "http://orvalen.example";
inline constexpr const char kMakerEmail[] = "info@orvalen.example";
inline constexpr const char kVersion[] = "1.0.0";
inline constexpr const char kSubCategories[] = "Fx|Distortion";

/** The engage switch (1 processes) and its host-facing title and value texts (0 then 1). */
inline constexpr int kEngageParam = 4;
inline constexpr const char kEngageTitle[] = "Engage";
inline constexpr const char* kEngageTexts[2] = {"Off", "On"};

/** A 128-bit class identifier as four 32-bit words, most significant first. */
using ClassID = std::array<uint32_t, 4>;

struct Variant {
  const char* name; // as hosts list it
  int nChannels;    // in and out
  ClassID component;
  ClassID controller;
};

inline constexpr Variant kVariants[] = {
    {"VELM Mono", 1, ClassID{0x3CF81D5E, 0x2B9777B9, 0x5D00082E, 0xA973FA8F},
     ClassID{0xA6026375, 0xC6497FB8, 0xD8C9E4C4, 0x1E1E0169}},
    {"VELM Stereo", 2, ClassID{0x7BF6E693, 0x204CCBB6, 0x642878A8, 0xFB29CC65},
     ClassID{0x65869409, 0x506499D9, 0x42999BA9, 0xD2B72717}},
};
inline constexpr int kNumVariants = static_cast<int>(std::size(kVariants));

} // namespace vst3facts
