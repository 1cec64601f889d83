#pragma once
// The editor of a JUCE-hosted instance in a window of the host's, then a drag of its corner grip.

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmhost {

/**
 * Opens the editor in a desktop window, prints "opened|W|H|embedded" (or "|loose" when no window
 * of the editor's size sits inside the host's window), drags the grip with xdotool by
 * (kDragX, kDragY) pixels and prints "resized|W|H". Needs $DISPLAY and xdotool.
 */
int EditorInWindow(const juce::String& bundle, const juce::String& className);

} // namespace velmhost
