#pragma once
// The ports of an LV2 plug-in of the bundle: one control port per parameter, in parameter order
// (index = parameter index), then the audio ports of the variant. The ttl generator and the
// binding both read this, so the port indices the host sees are the ones the binary serves.

#include <cstdint>

#include "PlugIdentity.h"

namespace velmlv2 {

/** Where an audio port sits in its port group. */
enum class Side { Left, Right, Mono };

constexpr Side SideOf(const plugid::Variant& variant, const plugid::LV2AudioPort& port) {
  if (variant.nChannels == 1) return Side::Mono;
  return port.channel == 0 ? Side::Left : Side::Right;
}

/** The port index of the i-th audio port, after the control ports. */
constexpr uint32_t AudioPortIndex(int nParams, uint32_t i) {
  return static_cast<uint32_t>(nParams) + i;
}

} // namespace velmlv2
