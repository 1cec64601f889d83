#pragma once
// The ports of VELM's two LV2 plug-ins: one control port per parameter, in parameter order
// (index = parameter index, symbol = the parameter's symbol), then the audio ports of the
// variant. The ttl generator and the binding both read this, so the port indices the host sees
// are the ones the binary serves.

#include <cstdint>
#include <span>

#include "LV2URIs.h"
#include "VELMParams.h"

namespace velmlv2 {

inline constexpr uint32_t kNumControlPorts = kNumParams;

enum class Side { Left, Right, Mono };

struct AudioPortSpec {
  const char* symbol;
  const char* name;
  bool input;
  int channel; // channel index of the processor: 0 left (or mono), 1 right
  Side side;
};

inline constexpr AudioPortSpec kMonoAudioPorts[] = {
    {"in", "In", true, 0, Side::Mono},
    {"out", "Out", false, 0, Side::Mono},
};

inline constexpr AudioPortSpec kStereoAudioPorts[] = {
    {"in_l", "In L", true, 0, Side::Left},
    {"in_r", "In R", true, 1, Side::Right},
    {"out_l", "Out L", false, 0, Side::Left},
    {"out_r", "Out R", false, 1, Side::Right},
};

/** One plug-in of the bundle: a channel configuration with its URI and audio ports. */
struct VariantSpec {
  const char* uri;
  const char* name;   // as hosts list it
  const char* suffix; // of the port group URIs
  int nChannels;      // in and out
  std::span<const AudioPortSpec> audioPorts;
};

inline constexpr VariantSpec kVariants[] = {
    {kMonoURI, "VELM Mono", "mono", 1, kMonoAudioPorts},
    {kStereoURI, "VELM Stereo", "stereo", 2, kStereoAudioPorts},
};
inline constexpr uint32_t kNumVariants = 2;

/** The port index of the i-th audio port of a variant. */
constexpr uint32_t AudioPortIndex(uint32_t i) {
  return kNumControlPorts + i;
}

} // namespace velmlv2
