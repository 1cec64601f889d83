#pragma once
// Two VST3 classes timed in the same host on the same signal.

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmhost {

/**
 * Processes `seconds` of noise in 512-frame blocks through each class, in turns, `runs` times;
 * prints each one's best time, its speed as a multiple of real time, and their ratio.
 */
int CompareSpeed(const juce::String& bundle, const juce::String& className,
                 const juce::String& peerBundle, const juce::String& peerClass, int seconds,
                 int runs);

} // namespace velmhost
