#pragma once
// The inline display of an LV2 instance: its response curve, measured the way
// velm response measures it (sine tones through a fresh mono instance of the
// plug-in at the instance's rate and current settings) and drawn in the skin's
// colours.

#include <memory>

#include "inline/InlineDisplay.h"

namespace iplug {
class IPlugLV2;
}

namespace velmlv2 {

/** The display of `plug`, which must outlive it; `queue` (may be null) is the
 * host's. */
std::unique_ptr<InlineDisplay> MakeResponseDisplay(iplug::IPlugLV2& plug,
                                                   const LV2InlineDisplayQueue* queue);

} // namespace velmlv2
