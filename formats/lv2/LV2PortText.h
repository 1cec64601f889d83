#pragma once
// What LV2 hosts show beside each control port and for the engage switch's two values: texts
// only hosts read, so they live with the LV2 binding rather than in the parameter table.

#include "VELMParams.h"

namespace velmlv2 {

inline constexpr const char* kParamComments[kNumParams] = {
    "Drive of the enhancer: how strongly the high band is lifted and saturated",
    "Voicing of the boosted band: moves the corner of the shelf",
    "Share of the enhanced signal in the output",
    "Output gain",
    "Engage switch: 1 processes, 0 passes the input through unchanged",
};

/** Labels of an integer on/off parameter's two values, 0 then 1. */
inline constexpr const char* kToggleLabels[2] = {"Bypassed", "Processing"};

} // namespace velmlv2
