#pragma once
// Process calls made straight on a JUCE-hosted instance's audio processor, for what JUCE's own
// calls cannot show: a parameter change at a sample offset inside a block.

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmhost {

/**
 * Renders one block with `paramID` changed to `normalized` at `offset`, and the same signal with
 * the block split at `offset` and the change at the split. Prints "midblock|match" when they
 * agree sample for sample, and whether the change's effect starts at `offset`.
 */
int MidBlock(const juce::String& bundle, const juce::String& className, int paramID,
             double normalized, int offset);

} // namespace velmhost
